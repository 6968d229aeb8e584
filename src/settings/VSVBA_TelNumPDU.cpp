/*
 * Binds a phone-book number, held in the unit's packed form, to its memory layout and to an edit.
 * The setting starts as the single 0 byte, and its descriptor writes and measures the bytes as
 * zero-terminated. The edit converts between bytes and text with phone::toText and
 * phone::packText. faultOf runs packText again only to turn its Fault into a reason in the user's
 * language.
 */
#include "settings/VSVBA_TelNumPDU.h"

#include "base/Cp1250.h"
#include "base/LangText.h"
#include "eeprom/VConfigByteArray.h"
#include "settings/PhoneNumber.h"

VSVBA_TelNumPDU::VSVBA_TelNumPDU(VSetting* parent) : VSettingVarByteArray(parent) {
  setDescriptor(std::make_unique<Me2Eep>(*this));
  const uint8_t empty = 0;
  // commitValue right after setBytes makes the accepted copy equal the value, so a new number does
  // not start out modified.
  setBytes(&empty, 1);
  commitValue();
}

void VSVBA_TelNumPDU::Me2Eep::write(VConfigByteArray& image, int& position, bool measuring) {
  writeZeroTerminated(image, position, measuring);
}

int VSVBA_TelNumPDU::Me2Eep::measure(VConfigByteArray& image, int position, bool& error,
                                     uint8_t mask) {
  return measureZeroTerminated(image, position, error, mask);
}

std::string VSVBA_TelNumPDU2TEdit::bytesToText(const uint8_t* data, int length) {
  // A length of 0 passes no bytes at all, which toText shows as "?".
  return phone::toText(length > 0 ? std::string(reinterpret_cast<const char*>(data), length)
                                  : std::string());
}

void VSVBA_TelNumPDU2TEdit::textToBytes(const std::string& text, bool& error) {
  setParsed(phone::packText(text, error));
}

std::string VSVBA_TelNumPDU2TEdit::faultOf(const std::string& text) {
  phone::Fault fault = phone::Fault::None;
  // The packed bytes are discarded here; only the fault decides the result.
  phone::packText(text, fault);
  switch (fault) {
    case phone::Fault::None:
      return {};
    case phone::Fault::TooLong:
      return GetLangText("Texts", "FaultNumberLong", Win1250("číslo má víc než 20 číslic"));
    case phone::Fault::BadType:
      return GetLangText("Texts", "FaultNumberType",
                         Win1250("za čárkou smí být jen typ čísla od 0 do 254"));
    case phone::Fault::NotANumber:
      // NotANumber leaves the switch, so it gets the character message that follows.
      break;
  }
  return GetLangText("Texts", "FaultNumberChar",
                     Win1250("v čísle smí být jen +, číslice, *, # a mezery, -, (, ), ., /"));
}
