#include "eeprom/VESGVorCRC.h"

#include "eeprom/VConfigByteArray.h"

void VESGVorCRC::write(VConfigByteArray& image, int& position, bool measuring) {
  const int start = position;
  VEepSettingGroup::write(image, position, measuring);
  if (!measuring) {
    unsigned sum = image.writeBadCrcInForce() ? 0x80 : 1;
    for (int i = start; i < position; ++i) sum += image.getShowingByte(i);
    image.setShowingByte(position, static_cast<uint8_t>(sum));
  }
  position += 1;
  changed_ = false;
}

int VESGVorCRC::measure(VConfigByteArray& image, int position, bool& error, uint8_t mask) {
  const int c = VEepSettingGroup::measure(image, position, error, mask) + 1;
  if (!error && !usable(image, mask, position + c - 1)) error = true;
  return c;
}

bool VESGVorCRC::read(VConfigByteArray& image, int& position, int length) {
  const int start = position;
  if (VEepSettingGroup::read(image, position, length - 1)) return true;
  // The checksum is compared, not enforced: the image collects the verdicts and the program says
  // what they mean, so a damaged configuration can still be looked at (and written over).
  unsigned sum = 0;
  for (int i = start; i < start + length - 1; ++i) sum += image.getShowingByte(i);
  image.noteChecksum(start + length - 1, image.getShowingByte(start + length - 1), sum);
  position = start + length;
  return false;
}
