// The packed form of phone numbers and its text, in the edit and as pure conversions.

#include "SettingsFixture.h"
#include "settings/PhoneNumber.h"
#include "settings/VSVBA_TelNumPDU.h"

namespace {

// Builds a byte string from integers, each cast to char so that 0 and values above 127 keep their
// exact byte; this lets a test spell out a packed form with its ending 0 byte.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// Packs typed text and hands the error flag back only when the caller passes a place for it;
// callers that pass nothing compare only the packed bytes.
std::string Pack(const std::string& text, bool* errorOut = nullptr) {
  bool error = false;
  std::string packed = phone::packText(text, error);
  if (errorOut != nullptr) *errorOut = error;
  return packed;
}

// Adds nothing to SettingsFixture; the edit tests below use its Place, TypeAndLeave, Poll and
// FieldFaults helpers.
class PhoneNumbers : public SettingsFixture {};

}  // namespace

// Pins the packed layout: letters b, c and d pack the same in either case, a comma and type can
// stand for a leading '+', and packing stops at the first character it cannot store.
TEST(PhoneNumber, PackedForm) {
  bool error = true;
  EXPECT_EQ(Pack("+123", &error), Bytes({0xFC, 0x6E, 0xDE, 0x0C, 0x00}));
  EXPECT_FALSE(error);
  EXPECT_EQ(Pack("0123"), Bytes({0xFB, 0x7E, 0xEF, 0xCD, 0x00}));
  EXPECT_EQ(Pack(""), Bytes({0x00}));
  EXPECT_EQ(Pack("1*#+bCd"), Pack("1*#+BcD"));
  EXPECT_EQ(phone::toText(Pack("1*#+bCd")), "1*#+B+D");
  // Twenty digits with ",145" pack the same as the '+' form, so the suffix and the sign end in one
  // stored value.
  EXPECT_EQ(Pack("12345678901234567890,145"), Pack("+12345678901234567890"));
  // A letter ends the number with an error; the digits before it stay.
  EXPECT_EQ(Pack("12a3", &error), Pack("12"));
  EXPECT_TRUE(error);
  EXPECT_EQ(Pack("x12", &error), Bytes({0x00}));
  EXPECT_TRUE(error);

  // Types of address after a comma.
  EXPECT_EQ(Pack("123,145"), Pack("+123"));
  EXPECT_EQ(phone::toText(Pack("123,145")), "+123");
  EXPECT_EQ(phone::toText(Pack("+123, 17")), "123,17");
  EXPECT_EQ(phone::typeOf(Pack("5,0")), 0);
  // Each malformed type (over 255, missing, negative or not a number) is dropped with an error,
  // and the number packs as if no comma had been typed.
  for (const char* bad : {"123,256", "123,", "123,-1", "+123,x"}) {
    EXPECT_EQ(Pack(bad, &error), Pack(bad[0] == '+' ? "+123" : "123")) << bad;
    EXPECT_TRUE(error) << bad;
  }
  // 255 would be stored as the 0 byte that ends the number: refused like any other bad type.
  const std::string refused = Pack("123,255", &error);
  EXPECT_TRUE(error);
  EXPECT_EQ(refused, Pack("123"));
  EXPECT_EQ(refused.find('\0'), refused.size() - 1);
  // 254 is the highest type that still packs, one below the refused 255.
  EXPECT_EQ(phone::typeOf(Pack("1,254")), 254);

  // Shown forms of short or odd stored values.
  EXPECT_EQ(phone::toText(""), "?");
  EXPECT_EQ(phone::toText(Bytes({0x00})), "");
  EXPECT_EQ(phone::toText(Bytes({0xFF, 0x6E})), "+");
  EXPECT_EQ(phone::toText(Bytes({0xFF, 0x7E})), "");
  EXPECT_EQ(phone::toText(Bytes({0xFF, 0xF0})), ",15");
  EXPECT_EQ(phone::toText(Bytes({0x00, 0x7E, 0xDE, 0x00})), "12");  // count limited by the bytes
  EXPECT_TRUE(phone::isEmpty(Bytes({0x00})));
  EXPECT_FALSE(phone::isEmpty(Pack("1")));
}

// A null stored form marks a case where only the fault is checked.
TEST(PhoneNumber, NumbersAsPeopleWriteThemAndFaultsThatStopThem) {
  struct Case {
    const char* typed;
    const char* stored;  // as the edit shows the stored number; null: a fault
    phone::Fault fault;
  };
  const Case cases[] = {
      {"+420 603-123 457", "+420603123457", phone::Fault::None},
      {"00420603123457", "+420603123457", phone::Fault::None},
      {"+1 (206) 313-0004", "+12063130004", phone::Fault::None},
      {"(0)603/12.34", "06031234", phone::Fault::None},
      {"0 6 0 3 ,145", "+0603", phone::Fault::None},
      {"+00420", "+00420", phone::Fault::None},  // after '+' the zeros are digits
      {"1234 5678 9012 3456 7890", "12345678901234567890", phone::Fault::None},
      {"123456789012345678901", nullptr, phone::Fault::TooLong},
      {"00123456789012345678901", nullptr, phone::Fault::TooLong},
      {"603abc12", nullptr, phone::Fault::NotANumber},
      {" 603", nullptr, phone::Fault::NotANumber},
      {"603,255", nullptr, phone::Fault::BadType},
  };
  for (const Case& c : cases) {
    phone::Fault fault = phone::Fault::None;
    // This overload reports a Fault in place of the bool used by Pack.
    const std::string packed = phone::packText(c.typed, fault);
    EXPECT_EQ(fault, c.fault) << c.typed;
    if (c.stored != nullptr) {
      EXPECT_EQ(phone::toText(packed), c.stored) << c.typed;
    }
  }
}

TEST(PhoneNumber, TheInternationalFormNeverDropsADigit) {
  std::string out = "untouched";
  // The leading 0 is dropped and the prefix put before the rest: "0603123456" with "+420" gives
  // "+420603123456".
  EXPECT_TRUE(phone::toInternational(Pack("0603123456"), "+420", out));
  EXPECT_EQ(out, Pack("+420603123456"));
  // 420 and seventeen digits fill the twenty; one more and the number stays national.
  EXPECT_TRUE(phone::toInternational(Pack("012345678901234567"), "+420", out));
  EXPECT_EQ(out, Pack("+42012345678901234567"));
  // out is reset so that the next check proves a refused conversion leaves it as it was.
  out = "untouched";
  EXPECT_FALSE(phone::toInternational(Pack("0123456789012345678"), "+420", out));
  EXPECT_EQ(out, "untouched");
}

TEST_F(PhoneNumbers, TextThatCannotBeStoredStaysAsTypedAndMarkedUntilChanged) {
  auto* number = new VSVBA_TelNumPDU(top.get());
  auto* edit = Place<ui::Edit>("EditPhoneNumber0");
  // The edit's own hint is set first, so the test can see it replaced by the fault reason and then
  // restored.
  edit->SetHint("T0");
  auto* editor = new VSVBA_TelNumPDU2TEdit(number, edit);
  top->notifyAccept();
  TypeAndLeave(edit, "603 123");
  ASSERT_EQ(number->acceptedBytes(), Pack("603123"));

  // One text per fault: a letter, a refused type, too many digits; each time the last accepted
  // "603123" must stay stored.
  for (const char* bad : {"603abc12", "603,255", "123456789012345678901"}) {
    TypeAndLeave(edit, bad);
    Poll();
    EXPECT_EQ(edit->Text(), bad);
    EXPECT_EQ(edit->FontColor(), ui::clRed) << bad;
    EXPECT_EQ(edit->Hint(), editor->faultOf(bad)) << "the reason is the hint";
    EXPECT_EQ(number->acceptedBytes(), Pack("603123")) << "no digits before the fault stored";
    ASSERT_EQ(FieldFaults(*top).size(), 1u);
    EXPECT_EQ(FieldFaults(*top)[0].control, edit);
  }
  // Valid text clears the mark: it is shown in its stored form, the hint returns and the fault
  // list empties.
  TypeAndLeave(edit, "00420603123457");
  EXPECT_EQ(edit->Text(), "+420603123457");
  EXPECT_EQ(edit->Hint(), "T0");
  EXPECT_TRUE(FieldFaults(*top).empty());

  // A load replaces the marked text; Escape gives it up.
  TypeAndLeave(edit, "12a");
  number->loadBytes(Pack("777"));
  top->notifyAccept();
  EXPECT_EQ(edit->Text(), "777");
  EXPECT_TRUE(editor->fault().empty());
  edit->UserFocus();
  edit->UserReplace("12a");
  // 0x1B is the ASCII Escape code; the text goes back to the loaded "777".
  edit->UserKey(0x1B);
  EXPECT_EQ(edit->Text(), "777");
}

TEST_F(PhoneNumbers, APinIsEmptyOrFourToEightDigits) {
  auto* text = new VSVBA_VorString(top.get());
  auto* edit = Place<ui::Edit>("EditPIN");
  new VSVBA2TEdit_PIN(text, edit);
  top->notifyAccept();
  const struct {
    const char* typed;
    bool ok;
  } cases[] = {{"", true},           {"1234", true},   {"12345678", true}, {"123", false},
               {"123456789", false}, {"12a4x", false}, {"12 4", false}};
  // The text always stays as typed; only a valid PIN reaches acceptedBytes and leaves no field
  // fault.
  for (const auto& c : cases) {
    TypeAndLeave(edit, c.typed);
    EXPECT_EQ(edit->Text(), c.typed);
    EXPECT_EQ(FieldFaults(*top).empty(), c.ok) << c.typed;
    EXPECT_EQ(text->acceptedBytes() == c.typed, c.ok) << c.typed;
  }
}

// scaNumber keeps '+' and digits, passes over spaces, dashes and a quoted name, ends with an error
// at any other character or on empty text, and keeps at most seventeen characters; scaKey keeps
// nineteen.
TEST(PhoneNumber, ServiceCentreScan) {
  bool error = true;
  EXPECT_EQ(phone::scaNumber("+420 602-909 909 \"CZE Eurotel\"", error), "+420602909909");
  EXPECT_FALSE(error);
  EXPECT_EQ(phone::scaNumber("+420602x", error), "+420602");
  EXPECT_TRUE(error);
  EXPECT_EQ(phone::scaNumber("", error), "");
  EXPECT_TRUE(error);
  EXPECT_EQ(phone::scaNumber("123456789012345678", error), "12345678901234567");
  EXPECT_TRUE(error);
  EXPECT_EQ(phone::scaKey("1234567890123456789012"), "1234567890123456789");
}
