/*
 * Keeps two parallel byte views of the unit's memory, each with a state array. setMirrorByte
 * records what the unit reported or accepted and makes a byte valid after a confirming read.
 * setShowingByte is fed by the layout under root_ while writeSettings lays the settings out.
 * byteState compares the two views to tell which positions still need reading or writing.
 * readSettings and mirror2Showing go the other way: they measure the layout twice, interpret the
 * showing bytes and restore the previous checksum verdicts on failure. The arrays grow on demand
 * through ensure, capped at MaxSize.
 */
#include "eeprom/VConfigByteArray.h"

#include <algorithm>
#include <cstdio>

#include "base/Cp1250.h"
#include "base/LangText.h"
#include "eeprom/Diagnostic.h"
#include "eeprom/VEepSettingGroup.h"
#include "ui/Control.h"
#include "ui/EventLoop.h"
#include "ui/Types.h"

namespace {

// Mirror states step from unknown to read once to valid. The showing state uses only 0 (undefined)
// and kDefined, which shares the value 2 with kValid but belongs to the other array.
constexpr uint8_t kUnknown = 0;
constexpr uint8_t kReadOnce = 1;
constexpr uint8_t kValid = 2;
constexpr uint8_t kDefined = 2;

// With no event loop the text goes to stderr and the answer is IDOK, as if the user had confirmed,
// so callers take the same path without a window.
int ApplicationMessageBox(const std::string& text, unsigned flags) {
  if (ui::EventLoop* loop = ui::LoopOrNull()) return loop->MessageBox("KX2 Init", text, flags);
  std::fprintf(stderr, "KX2 Init: %s\n", text.c_str());
  return ui::IDOK;
}

// Doubles p while it still fits: for n = 511 it goes 1, 2, ..., 256 and stops, since 256 > 511 / 2
// = 255. Any n below 2, including 0 and negatives, gives 1.
int LargestPowerOfTwoNotAbove(int n) {
  int p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

void ShowText(ui::Control* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

}  // namespace

// --- EEPROMid ---

int VConfigByteArray::EEPROMid::sizeOfCode(int code) {
  // Codes 0 to 9 give 128 to 65536 bytes (code 3: 128 << 3 = 1024); 0xFF and every other code give
  // 0.
  if (code >= 0 && code <= 9) return 128 << code;
  return 0;
}

// Searches every code for one whose size equals bytes; at most one can match because the sizes are
// distinct. An unmatched size such as 1000 stores code 0 (128 bytes) along with the diagnostic.
uint8_t VConfigByteArray::EEPROMid::setSize(int bytes) {
  if (bytes == 0) {
    sizeCode = 0xFF;
  } else {
    sizeCode = 0;
    bool found = false;
    for (int c = 0; c <= 9; ++c) {
      if (sizeOfCode(c) == bytes) {
        sizeCode = static_cast<uint8_t>(c);
        found = true;
      }
    }
    if (!found) ShowEepDiagnostic("VConfigByteArray::EEPROMid::setSize: bad size");
  }
  return sizeCode;
}

// --- the image ---

VConfigByteArray::VConfigByteArray()
    : messageBox(ApplicationMessageBox), root_(std::make_unique<VEepSettingGroup>()) {}

// Defined here because destroying the unique_ptr needs VEepSettingGroup to be complete, and the
// header only declares it.
VConfigByteArray::~VConfigByteArray() = default;

void VConfigByteArray::setEEPROMid(uint8_t identity1, uint8_t identity2, uint8_t identity3,
                                   uint8_t major, uint8_t minor) {
  id_.identity1 = identity1;
  id_.identity2 = identity2;
  id_.identity3 = identity3;
  id_.firmwareMajor = major;
  id_.firmwareMinor = minor;
  if (labels.id) {
    std::string name;
    // Without a typeName callback the type shows as hex bytes in C-B-A order: identities 0x12,
    // 0x34, 0x56 give "(12-34-56)", ten characters that fit the 16-byte buffer.
    if (typeName) {
      name = typeName(identity1, identity2, identity3);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "(%02X-%02X-%02X)", identity1, identity2, identity3);
      name = buf;
    }
    labels.id->SetText(name);
  }
  // The version shows as major.minor in decimal, so 3 and 7 give "3.7".
  ShowText(labels.version.get(), std::to_string(major) + "." + std::to_string(minor));
}

void VConfigByteArray::setSizeCode(int sizeCode) {
  // An out-of-range code gives capacity 0, so byteState then treats every allocated position as
  // lying outside the memory.
  capacity_ = EEPROMid::sizeOfCode(sizeCode);
  id_.sizeCode = static_cast<uint8_t>(sizeCode);
  root_->invalidate();
}

void VConfigByteArray::resize(int length) {
  // Negative or unchanged lengths do nothing. Growth fills the bytes with 0xFF and the states with
  // 0, so new positions are unknown and undefined.
  if (length < 0 || length == allocated()) return;
  const bool shrinking = length < allocated();
  const size_t n = static_cast<size_t>(length);
  mirror_.resize(n, 0xFF);
  showing_.resize(n, 0xFF);
  mirrorState_.resize(n, kUnknown);
  showingState_.resize(n, 0);
  // Shrinking also releases the surplus capacity of all four vectors, not just their length.
  if (shrinking) {
    mirror_.shrink_to_fit();
    showing_.shrink_to_fit();
    mirrorState_.shrink_to_fit();
    showingState_.shrink_to_fit();
  }
}

bool VConfigByteArray::ensure(int position) {
  // No unit has more memory than MaxSize; a position beyond it can only come from a broken
  // caller and must not make the arrays explode.
  if (position < 0 || position >= MaxSize) return false;
  int n = allocated();
  if (position < n) return true;
  while (position >= n) n = n < 64 ? 128 : LargestPowerOfTwoNotAbove(4 * n - 1);
  resize(n);
  return true;
}

void VConfigByteArray::setMirrorByte(int position, uint8_t value, MirrorMode mode) {
  if (!ensure(position)) return;
  const size_t i = static_cast<size_t>(position);
  uint8_t& byte = mirror_[i];
  uint8_t& state = mirrorState_[i];
  // With verification off, a single reading counts as valid at once.
  if (!verifyInForce()) {
    byte = value;
    state = kValid;
    return;
  }
  // Trace with verification on: reads of 0x41 then 0x41 make the byte valid, while 0x41 then 0x42
  // keeps it read once holding 0x42. A valid byte that reads differently drops back to read once
  // and needs a fresh confirming read.
  switch (state) {
    case kUnknown:
      byte = value;
      state = kReadOnce;
      break;
    case kReadOnce:
      // Two successive equal readings make a byte valid; a written value needs a read-back.
      if (value != byte || mode == WrittenToUnit) {
        byte = value;
      } else {
        state = kValid;
      }
      break;
    default:
      if (value != byte) {
        byte = value;
        state = kReadOnce;
      }
      break;
  }
}

uint8_t VConfigByteArray::getMirrorByte(int position) const {
  if (!isAllocated(position)) return 0;
  const size_t i = static_cast<size_t>(position);
  // Read-once bytes are returned too, not only valid ones. Unknown positions and those beyond the
  // arrays read 0.
  return mirrorState_[i] != kUnknown ? mirror_[i] : 0;
}

void VConfigByteArray::setShowingByte(int position, uint8_t value) {
  if (!ensure(position)) return;
  // Defining a byte stretches usedLength_ to cover it, so the used length is at least the highest
  // defined position plus one.
  if (position >= usedLength_) usedLength_ = position + 1;
  const size_t i = static_cast<size_t>(position);
  // A byte defined twice without clearShowingStates in between raises a diagnostic but still takes
  // the new value.
  if (showingState_[i] != 0) ShowEepDiagnostic("VConfigByteArray::setShowingByte: uz je valid");
  showing_[i] = value;
  showingState_[i] = kDefined;
}

uint8_t VConfigByteArray::getShowingByte(int position) const {
  // Bytes past usedLength_ read as undefined, even if the array still holds a defined value from
  // an earlier, longer layout.
  if (!isAllocated(position) || position >= usedLength_) return 0xFF;
  const size_t i = static_cast<size_t>(position);
  return showingState_[i] != 0 ? showing_[i] : 0xFF;
}

uint8_t VConfigByteArray::byteState(int position) const {
  if (position < 0) return 0;
  // Positions past the arrays report NeedsRead and InCapacity whatever capacity_ is.
  if (position >= allocated()) return NeedsRead | InCapacity;
  const size_t i = static_cast<size_t>(position);
  const bool defined = showingState_[i] != 0;
  const uint8_t ms = mirrorState_[i];
  uint8_t bits = 0;
  if (defined) bits |= ShowingDefined;
  if (ms == kValid) bits |= MirrorValid;
  // Outside capacity only ShowingDefined and MirrorValid can be set. Inside it, take a mirror read
  // once as 0x10: with showing 0x10 the result has NeedsRead but not NeedsWrite, and with showing
  // 0x20 it has NeedsWrite but not NeedsRead.
  if (position < capacity_) {
    bits |= InCapacity;
    if (defined) bits |= InCapacityDefined;
    if (defined && (ms == kUnknown || mirror_[i] != showing_[i])) bits |= NeedsWrite;
    if (ms == kUnknown || (ms == kReadOnce && (!defined || mirror_[i] == showing_[i])))
      bits |= NeedsRead;
  }
  return bits;
}

void VConfigByteArray::clearMirrorStates() {
  // Every mirror byte becomes unknown while keeping its value, so getMirrorByte reads 0 until the
  // byte is read again.
  std::fill(mirrorState_.begin(), mirrorState_.end(), 0);
}

void VConfigByteArray::clearShowingStates() {
  std::fill(showingState_.begin(), showingState_.end(), 0);
}

bool VConfigByteArray::writeSettings(bool force, bool zeroHeader) {
  int length = 0;
  // Measuring pass; only the length it reaches is used, for the capacity check.
  root_->write(*this, length, true);
  if (!force && length > capacity_) {
    showMessage(
        GetLangText("Texts", "ConfigLong", Win1250("Nastavení se nevejde do paměti zařízení!")),
        ui::MB_OK | ui::MB_ICONERROR);
    return false;
  }
  // The used length is the layout's length now, not whatever it was before the last poll measured
  // it: the used-length word of the header and the end of the data must say the same.
  usedLength_ = length;
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass writes the values the first one settled (addresses, lengths, checksums).
    clearShowingStates();
    length = 0;
    root_->write(*this, length, false);
  }
  // The header is zeroed only when the layout reaches past it. Each header byte's state is cleared
  // first, so redefining it as 0 raises no diagnostic.
  if (zeroHeader && length >= headerLength_) {
    for (int i = 0; i < headerLength_; ++i) {
      if (isAllocated(i)) showingState_[static_cast<size_t>(i)] = 0;
      setShowingByte(i, 0);
    }
  }
  return true;
}

int VConfigByteArray::showMessage(const std::string& text, unsigned flags) {
  return messageBox ? messageBox(text, flags) : ApplicationMessageBox(text, flags);
}

std::string VConfigByteArray::NoValidConfigText() {
  return GetLangText(
      "Texts", "NoValidConfig",
      Win1250("Jednotka nemá platnou konfiguraci. Nápravou je zapsat do ní konfiguraci."));
}

int VConfigByteArray::failInterpretation() {
  showMessage(fromUnit ? NoValidConfigText()
                       : GetLangText("Texts", "ErrorReadingEep",
                                     Win1250("Chyba při interpretaci nastavení zařízení")),
              ui::MB_OK | ui::MB_ICONERROR);
  if (settingTree != nullptr) settingTree->notifyRevert();
  return -1;
}

void VConfigByteArray::noteChecksum(int position, uint8_t stored, unsigned sumOfBytes) {
  // Example: a group summing to 0x1234 matches with stored 0x35 (1 + 0x34) and is deliberate with
  // 0xB4 (0x80 + 0x34). Any other stored byte is neither.
  const bool matched = stored == static_cast<uint8_t>(1 + sumOfBytes);
  const bool deliberate = !matched && stored == static_cast<uint8_t>(0x80 + sumOfBytes);
  checks_.push_back({position, matched, deliberate});
}

VConfigByteArray::Checksums VConfigByteArray::checksums() const {
  // Bytes damaged by chance could also land on the "write bad CRC" form of one group; a program
  // that writes it does so for every group at once, so only all of them in that form count.
  bool deliberate = false;
  bool wrong = false;
  // A single plain mismatch, neither matched nor deliberate, makes the whole configuration
  // damaged.
  for (const ChecksumCheck& c : checks_) {
    deliberate = deliberate || c.deliberate;
    wrong = wrong || (!c.matched && !c.deliberate);
  }
  // The file's own checksum is left out here. A file saved from a deliberately wrong configuration
  // still carries a correct file checksum, and that must not count as a mix.
  bool anyMatched = false;
  for (const ChecksumCheck& c : checks_)
    anyMatched = anyMatched || (c.matched && c.position != FileChecksum);
  if (wrong || (deliberate && anyMatched)) return Checksums::Damaged;
  // No checks at all, as for a layout without checksum groups, give Matched.
  return deliberate ? Checksums::DeliberatelyWrong : Checksums::Matched;
}

int VConfigByteArray::readSettings() {
  // The settings revert to what was accepted before when this interpretation fails, and so does
  // what the checksums said of them.
  std::vector<ChecksumCheck> before;
  // The swap moves the old verdicts aside and leaves checks_ empty, ready for this
  // interpretation's groups to fill.
  before.swap(checks_);
  auto fail = [&] {
    checks_ = std::move(before);
    return failInterpretation();
  };
  // The first measurement loads the header's address words, the second sizes the relocatable
  // groups with them; only the second one's verdict counts.
  bool error = false;
  root_->measure(*this, 0, error, ShowingDefined);
  error = false;
  const int expected = root_->measure(*this, 0, error, ShowingDefined);
  if (error) return fail();
  int position = 0;
  // A read that reports failure, or ends anywhere other than the measured length, counts as a
  // failed interpretation.
  if (root_->read(*this, position, expected) || position != expected) return fail();
  if (settingTree != nullptr) settingTree->notifyAccept();
  return expected;
}

bool VConfigByteArray::mirror2Showing() {
  bool conflictShown = false;
  for (int pos = 0; pos < allocated(); ++pos) {
    const size_t i = static_cast<size_t>(pos);
    // Only valid mirror bytes are copied; read-once bytes stay out of the showing buffer.
    if (mirrorState_[i] != kValid) continue;
    if (showingState_[i] == 0) {
      setShowingByte(pos, mirror_[i]);
    } else if (showing_[i] != mirror_[i] && !conflictShown) {
      // One box per copy is enough to tell something is wrong; a modal box per byte would not
      // let the user get anywhere.
      ShowEepDiagnostic(
          "VConfigByteArray::mirror2Showing: mirror and showing valid, but not equal");
      conflictShown = true;
    }
  }
  markChanged(root_.get(), true);
  const int length = readSettings();
  // A failed interpretation (-1) leaves usedLength_ at 0.
  usedLength_ = std::max(length, 0);
  return length != -1;
}

int VConfigByteArray::expectedLength() {
  bool error = false;
  const int length = root_->measure(*this, 0, error, MirrorValid);
  // With the MirrorValid mask, measure errs while the layout still needs bytes that are not valid.
  // The extra 1 then marks the result as incomplete: a measured 300 with an error gives 301.
  return error ? length + 1 : length;
}

void VConfigByteArray::updateMemoryInfo() {
  // The changed flag is read before clearPending resets it, so each change is measured once and an
  // unchanged layout costs nothing per poll.
  const bool changed = root_->isChanged();
  root_->clearPending();
  if (!changed) return;
  int length = 0;
  root_->write(*this, length, true);
  usedLength_ = length;
  showMemoryInfo();
}

void VConfigByteArray::showMemoryInfo() {
  ShowText(labels.memLenTotal.get(), std::to_string(capacity_));
  ShowText(labels.memLenCfg.get(), std::to_string(usedLength_));
  ShowText(labels.memLenFree.get(), std::to_string(capacity_ - usedLength_));
  if (labels.memLenFree) {
    ui::Color colour = ui::clPurple;
    // Colours for capacity 1000: 980 used is blue (98000 >= 98000), 981 is purple and 1001 is red.
    // Capacity 0 with nothing used is blue.
    if (usedLength_ > capacity_)
      colour = ui::clRed;
    else if (static_cast<long long>(capacity_) * 98 >= static_cast<long long>(usedLength_) * 100)
      colour = ui::clBlue;  // up to 98 % in use
    labels.memLenFree->SetFontColor(colour);
  }
}
