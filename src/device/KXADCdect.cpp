/*
 * Builds the KX2 unit's configuration: a tree of settings (top_) whose editors are bound to window
 * controls, laid over a memory image made of descriptors in groups. The constructor fixes the byte
 * layout through the order of its calls: the header (a CRC-covered list of group address words and
 * two fixed bytes) comes first, then each group in the order AddGroup is called. The Build methods
 * fill the groups, create controls row by row and tie settings together with constraints and
 * validators. The tree's callbacks are forwarded to the module's own handlers. The destructor
 * detaches the tree from the image before freeing it.
 */
#include "device/KXADCdect.h"

#include "base/Cp1250.h"
#include "components/VQelAppInfo.h"
#include "device/Kx2Pages.h"
#include "device/Kx2Report.h"
#include "eeprom/VConfigByteArray.h"
#include "eeprom/VESFixedByte.h"
#include "eeprom/VESGVorCRC.h"
#include "eeprom/VESGVorGroup.h"
#include "eeprom/VESReserved.h"
#include "eeprom/VESUsedLength2.h"
#include "report/VEepReport.h"
#include "settings/Constraints.h"
#include "settings/VSVBA2TComboBox.h"
#include "settings/VSVBA2TEdit.h"
#include "settings/VSVBA_TelNumPDU.h"
#include "settings/VSetting.h"
#include "settings/VSettingBit2Check.h"
#include "settings/VSettingByte.h"
#include "settings/VSettingByte2TEdit.h"
#include "settings/VSettingVarByteArray.h"
#include "ui/Controls.h"

namespace {

// The unit's SMS command words in its two languages.
std::vector<std::string> CommandWords() {
  // The input and output name settings receive this list through VSVBA_ConstraintSubstr.
  return {"STATE",  "STAV",  "BACK",     "ZPET", "NOBACK",
          "NEZPET", "RESET", "SHUTDOWN", "NAME", "JMENO"};
}

// The header's constant bytes: a memory image without them is no KX2 configuration.
constexpr uint8_t kMagic0 = 0x3F;
constexpr uint8_t kMagic1 = 0xF5;
constexpr int kHeaderLength = 32;
// Phone, input and output pages each have this many rows. Row i owns bit i of a general byte, so
// the count must fit the eight bits of a byte.
constexpr int kRows = 8;

// Builds each row's control names and captions from a pattern and the row index through
// ReplaceNumberMarks.
std::string Numbered(const char* pattern, int i) {
  return ReplaceNumberMarks(pattern, i);
}

// The application's name as the application-info component of the window has it now.
std::string AppNameOf(const ui::Component* window) {
  // A null window, or one without a VQelAppInfo component, gives an empty name. Otherwise the
  // first such component found wins.
  if (window == nullptr) return {};
  for (const ui::Component* c : window->Components())
    if (const auto* info = dynamic_cast<const VQelAppInfo*>(c)) return info->AppName();
  return {};
}

}  // namespace

KXADCdect::KXADCdect(TQlsComm32& comm, ui::Component* mainWindow)
    : VUniModule(comm, mainWindow),
      reservedWords_(CommandWords()),
      top_(std::make_unique<VSettingTop>()),
      report_(std::make_unique<VEepReport>()) {
  BuildKx2Report(*report_, AppNameOf(mainWindow));

  VConfigByteArray& image = Image();
  image.settingTree = top_.get();
  // The lambdas test the module's handlers at call time, so handlers assigned after construction
  // still take effect. An empty handler is skipped, and isBasicLevel then answers false.
  top_->onModified = [this] {
    if (onModified) onModified();
  };
  top_->isBasicLevel = [this] { return isBasicLevel ? isBasicLevel() : false; };
  top_->onPending = [this] {
    if (onBusy) onBusy();
  };

  // The header reaches up to the used length, which a reading unit needs first.
  image.setHeaderLength(kHeaderLength);
  // header_ must exist before any AddGroup call, because AddGroup writes each group's address word
  // into it.
  header_ = new VESGVorCRC();
  AddTop(header_);
  AddTop(new VESReserved(1));
  AddTop(new VESUsedLength2());
  auto* group1 = new VESGVorGroup();
  AddTop(group1);  // its address is the header's last word, added below
  BuildGeneral(*group1);

  // These groups are created now, so their address words come first in the header. BuildInputs and
  // BuildOutputs fill them later.
  std::array<VESGVorGroup*, 5> inputGroups{};
  for (VESGVorGroup*& g : inputGroups) g = AddGroup();
  std::array<VESGVorGroup*, 4> outputGroups{};
  for (VESGVorGroup*& g : outputGroups) g = AddGroup();

  {
    // general_ was filled by BuildGeneral above. These checkboxes bind whole bytes, while the
    // per-row boxes bind single bits of the same bytes.
    kx2::RowMaker page(mainWindow, Bound(BoundControl::SheetNumbers));
    new VSettingByte2GroupCheck(
        general_[ByteAcceptSms],
        page.Check("CheckTelAcceptSMSAll", kx2::kPhoneAcceptLeft, kx2::kPhoneAllTop,
                   Win1250("Ze všech telefonních čísel")));
    new VSettingByte2GroupCheck(
        general_[ByteEventsTo],
        page.Check("CheckTelSendEventsAll", kx2::kPhoneSendLeft, kx2::kPhoneAllTop,
                   Win1250("Odesílat události na všechna čísla")));
  }
  VESGVorGroup* numbers = AddGroup();
  VESGVorGroup* prefixes = AddGroup();
  BuildPhoneBook(*numbers, *prefixes);

  VESGVorGroup* station = AddGroup();
  BuildStation(*station);

  // group1's address follows every address added by AddGroup, then the two fixed bytes. The fixed
  // bytes go to Descriptors() so the base frees them, but not to the image root: they exist only
  // inside the header.
  header_->addVVC(group1->addressWord());
  for (uint8_t magic : {kMagic0, kMagic1}) {
    auto* fixed = new VESFixedByte(magic);
    header_->addVVC(fixed);
    Descriptors().Add(fixed);
  }

  // These run after the header is complete. Their descriptors go into groups whose addresses are
  // already listed.
  BuildInputs(inputGroups);
  BuildOutputs(outputGroups);
  BuildInternational();

  // This is called once every setting, editor and constraint exists, so both calls reach the whole
  // tree.
  top_->notifyAccept();
  top_->retranslateAll();
}

KXADCdect::~KXADCdect() {
  // The tree first: its editors own controls of the window and its descriptors leave their groups;
  // then the report. The base then frees the image, the descriptors and the scripts.
  Image().settingTree = nullptr;
  top_.reset();
  report_.reset();
}

void KXADCdect::UpdateSettings() {
  top_->update();
}

// Forwards to the tree, like its neighbours. The module holds no state of its own for this.
bool KXADCdect::SettingsPending() const {
  return top_->isPending();
}

void KXADCdect::RetranslateSettings() {
  top_->retranslateAll();
}

// Descriptors() keeps the descriptor so the base frees it. The image root's child order is the
// layout order, so the sequence of AddTop calls places the top-level parts.
void KXADCdect::AddTop(VEepSetting* descriptor) {
  Descriptors().Add(descriptor);
  Image().root().addVVC(descriptor);
}

// The address word enters the header at call time. Swapping two AddGroup calls therefore swaps
// both their address slots and their places in the image.
VESGVorGroup* KXADCdect::AddGroup() {
  auto* group = new VESGVorGroup();
  header_->addVVC(group->addressWord());
  AddTop(group);
  return group;
}

// Only offsets that went through the default branch of BuildGeneral have bits_ entries.
// ByteValidity, BytePulse and ByteTries must not be passed here. A control that is not a CheckBox
// reaches the editor as null. Without a hint key, no hint arguments are given.
void KXADCdect::BindBit(GeneralByte offset, int bit, ui::Control* checkBox, const char* hintKey,
                        const std::string& hintDefault) {
  auto* box = dynamic_cast<ui::CheckBox*>(checkBox);
  if (hintKey == nullptr) {
    new VSettingBit2Check(bits_[offset]->bit(bit), box);
  } else {
    new VSettingBit2Check(bits_[offset]->bit(bit), box, hintKey, hintDefault, bit);
  }
}

// The descriptor is appended to the group at once, so the order of Text calls fixes the order of
// strings inside a group. A non-Edit control is passed on as null.
VSVBA_VorString* KXADCdect::Text(VEepSettingGroup& group, ui::Control* edit) {
  auto* text = new VSVBA_VorString(top_.get());
  group.addVVC(text->descriptor());
  new VSVBA2TEdit(text, dynamic_cast<ui::Edit*>(edit));
  return text;
}

void KXADCdect::BuildGeneral(VESGVorGroup& group1) {
  // One byte per offset, appended in offset order, so GeneralByteCount and the enum order define
  // group1's layout.
  for (int offset = 0; offset < GeneralByteCount; ++offset) {
    auto* byte = new VSettingByte(top_.get());
    group1.addVVC(byte->descriptor());
    general_[offset] = byte;
    switch (offset) {
      case ByteValidity:
        new VSettingByte2ValidityPeriod(byte, Bound<ui::Edit>(BoundControl::EditVP));
        byte->loadValue(169);  // the unit's own default period
        break;
      case BytePulse:
        new VSettingByte2Tenths(byte, Bound<ui::Edit>(BoundControl::EditPulseTime));
        break;
      case ByteTries:
        new VSettingByte2ButButEdit(byte, Bound<ui::RadioButton>(BoundControl::RBtnSMSTriesFull),
                                    Bound<ui::RadioButton>(BoundControl::RBtnSMSTriesNumber),
                                    Bound<ui::Edit>(BoundControl::EditNrAttempts));
        break;
      default:
        // Bits without a control keep what the unit holds, so they are written back unchanged.
        bits_[offset] = new VSettingBitByte(byte);
        break;
    }
    // Flag and message bits are bound here. The bits of the phone, input and output bytes are
    // bound later by the Build methods that create their rows.
    if (offset == ByteFlags) {
      BindBit(ByteFlags, 0, Bound(BoundControl::CheckNotAuth2), nullptr, {});
      BindBit(ByteFlags, 5, Bound(BoundControl::CheckStateToT0), nullptr, {});
      BindBit(ByteFlags, 6, Bound(BoundControl::CheckNotAuthorized), nullptr, {});
      BindBit(ByteFlags, 7, Bound(BoundControl::CheckPINAuth), nullptr, {});
    } else if (offset == ByteMessages) {
      BindBit(ByteMessages, 0, Bound(BoundControl::CheckSendOnMsg), nullptr, {});
      BindBit(ByteMessages, 1, Bound(BoundControl::CheckSendOffMsg), nullptr, {});
      BindBit(ByteMessages, 2, Bound(BoundControl::CheckMainPwrOn), nullptr, {});
      BindBit(ByteMessages, 3, Bound(BoundControl::CheckMainPwrOff), nullptr, {});
      BindBit(ByteMessages, 4, Bound(BoundControl::CheckPowerSaveMode), nullptr, {});
    }
  }
}

void KXADCdect::BuildPhoneBook(VESGVorGroup& numbers, VESGVorGroup& prefixes) {
  kx2::RowMaker page(MainWindow(), Bound(BoundControl::SheetNumbers));
  // Each row adds entry i to the numbers group and entry i to the prefixes group, so both groups
  // hold exactly kRows entries in row order.
  for (int i = 0; i < kRows; ++i) {
    const int top = kx2::PhoneRowTop(i);
    page.Label(Numbered("LabelPhoneNumber%d", i), 4, top, kx2::kPhoneTitleWidth, 20,
               Numbered("T%d", i));

    auto* number = new VSVBA_TelNumPDU(top_.get());
    numbers.addVVC(number->descriptor());
    new VSVBA_TelNumPDU2TEdit(
        number, page.Edit(Numbered("EditPhoneNumber%d", i), kx2::kPhoneNumberLeft, top,
                          kx2::kPhoneNumberWidth, 20));
    // An entry without a number neither commands the unit nor receives its events.
    const uint8_t mask = static_cast<uint8_t>(1u << i);
    // Row 3, for example, gives mask 0x08: the constraint ties bit 3 of both bytes to number 3.
    new VSB_ConstraintNStr2Bit(general_[ByteAcceptSms], mask, 0, {number}, false);
    new VSB_ConstraintNStr2Bit(general_[ByteEventsTo], mask, 0, {number}, false);
    phoneNumbers_[i] = number;

    BindBit(ByteAcceptSms, i,
            page.Check(Numbered("CheckAcceptSMSfrom%d", i), kx2::kPhoneAcceptLeft, top + 2),
            "HintAcceptSMSfrom", Win1250("Přijímat povely SMS z čísla T%d"));
    BindBit(ByteEventsTo, i,
            page.Check(Numbered("CheckEventsTo%d", i), kx2::kPhoneSendLeft, top + 2),
            "HintEventsTo", Win1250("Posílat události (zprávy vstupů a napájení) na číslo T%d"));

    ui::Edit* prefixEdit = page.Edit(Numbered("EditPhonePrefix%d", i), kx2::kPhonePrefixLeft, top,
                                     kx2::kPhonePrefixWidth, 20);
    prefixes_[i] = Text(prefixes, prefixEdit);
    prefixEdit->SetMaxLength(99);
  }
}

// The station group holds, in order: name, PIN, service-centre text, then the five messages.
void KXADCdect::BuildStation(VESGVorGroup& station) {
  Text(station, Bound(BoundControl::EditStationName));
  if (auto* pin = Bound<ui::Edit>(BoundControl::EditPIN)) {
    auto* text = new VSVBA_VorString(top_.get());
    station.addVVC(text->descriptor());
    new VSVBA2TEdit_PIN(text, pin);
    pin->SetMaxLength(8);
  } else {
    // Without a PIN edit, a plain text still takes the PIN's slot, so the layout does not shift.
    Text(station, nullptr);
  }
  auto* sca = new VSVBA_VorString(top_.get());
  station.addVVC(sca->descriptor());
  auto* combo = Bound<ui::ComboBox>(BoundControl::ComboSCA);
  new VSVBA2TComboBox_SCA(sca, combo);
  // The SCA editor gets the combo even when it is null; only the length limit needs the check.
  if (combo != nullptr) combo->SetMaxLength(57);

  // The array order sets messages_ indices: 0 is the not-authorized message, 4 the on message.
  const BoundControl edits[] = {BoundControl::EditNotAuthorized, BoundControl::EditACOffMsg,
                                BoundControl::EditACOnMsg, BoundControl::EditOffMsg,
                                BoundControl::EditOnMsg};
  for (int m = 0; m < 5; ++m) {
    messages_[m] = Text(station, Bound(edits[m]));
    new VSVBA_ConstraintSubChar(messages_[m], 0);  // plain letters only
  }
}

// Group roles by index: 0 names, 1 low-state texts, 2 high-state texts, 3 low-to-high messages, 4
// high-to-low messages. Row i supplies entry i of each, so a single input's entries line up across
// the groups. The column numbers index kColumnLeft and kColumnWidth.
void KXADCdect::BuildInputs(const std::array<VESGVorGroup*, 5>& groups) {
  using kx2::kColumnLeft;
  using kx2::kColumnWidth;
  kx2::RowMaker page(MainWindow(), Bound(BoundControl::SheetDIns));
  struct AllBox {
    const char* name;
    int column;
    std::string hint;
    GeneralByte byte;
  };
  const AllBox all[] = {
      {"CheckDinLHAll", 4, Win1250("Všechny vstupy při L->H"), ByteInLowHigh},
      {"CheckDinHLAll", 6, Win1250("Všechny vstupy při H->L"), ByteInHighLow},
      {"CheckDinCplAll", 8, Win1250("Negovat všechny vstupy"), ByteNegateIn},
      {"CheckDinMentionAll", 9, Win1250("Uvádět všechny vstupy"), ByteMentionIn},
  };
  for (const AllBox& a : all)
    new VSettingByte2GroupCheck(general_[a.byte],
                                page.Check(a.name, kColumnLeft[a.column], kx2::kIoAllTop, a.hint));

  for (int i = 0; i < kRows; ++i) {
    const int top = kx2::IoRowTop(i);
    auto edit = [&](const char* pattern, int column) {
      return page.Edit(Numbered(pattern, i), kColumnLeft[column], top, kColumnWidth[column], 21);
    };
    auto check = [&](const char* pattern, int column) {
      return page.Check(Numbered(pattern, i), kColumnLeft[column], top + 2);
    };
    page.Label(Numbered("LabelDin%d", i), kColumnLeft[0], top, kColumnWidth[0], 20,
               Numbered("DIn%d", i));

    // Input names may neither contain a reserved command word nor break the character rule of
    // VSVBA_ConstraintSubChar with 0.
    VSVBA_VorString* name = Text(*groups[0], edit("EditDinName%d", 1));
    new VSVBA_ConstraintSubstr(name, reservedWords_);
    new VSVBA_ConstraintSubChar(name, 0);
    new VSVBA_ConstraintSubChar(Text(*groups[1], edit("EditDinStateL%d", 2)), 0);
    new VSVBA_ConstraintSubChar(Text(*groups[2], edit("EditDinStateH%d", 3)), 0);

    BindBit(ByteInLowHigh, i, check("CheckDinMessLH%d", 4), "HintDigInLH",
            Win1250("Poslat zprávu, když vstup %d přejde z L do H"));
    new VSVBA_ConstraintSubChar(Text(*groups[3], edit("EditDinMessLH%d", 5)), 0);

    ui::CheckBox* highLow = check("CheckDinMessHL%d", 6);
    highLow->SetHint(Numbered("Dig. vstup %d H->L", i));
    BindBit(ByteInHighLow, i, highLow, "HintDigInHL",
            Win1250("Poslat zprávu, když vstup %d přejde z H do L"));
    new VSVBA_ConstraintSubChar(Text(*groups[4], edit("EditDinMessHL%d", 7)), 0);

    BindBit(ByteNegateIn, i, check("CheckDigInCpl%d", 8), "HintDigInCpl",
            Win1250("Negovat vstup %d: stavy L a H se prohodí"));
    BindBit(ByteMentionIn, i, check("CheckDigInMent%d", 9), "HintDigInMent",
            Win1250("Uvádět vstup %d ve zprávě o stavu"));
  }
}

// Group roles: 0 names, 1 low-state, 2 high-state, 3 pulse texts. The pulse edit sits in column 5,
// column 4 stays empty, and columns 8 and 9 hold the checks.
void KXADCdect::BuildOutputs(const std::array<VESGVorGroup*, 4>& groups) {
  using kx2::kColumnLeft;
  using kx2::kColumnWidth;
  kx2::RowMaker page(MainWindow(), Bound(BoundControl::SheetDOuts));
  new VSettingByte2GroupCheck(general_[ByteNegateOut],
                              page.Check("CheckDoutCplAll", kColumnLeft[8], kx2::kIoAllTop,
                                         Win1250("Negovat všechny výstupy")));
  new VSettingByte2GroupCheck(general_[ByteMentionOut],
                              page.Check("CheckDoutMentionAll", kColumnLeft[9], kx2::kIoAllTop,
                                         Win1250("Uvádět všechny výstupy")));

  for (int i = 0; i < kRows; ++i) {
    const int top = kx2::IoRowTop(i);
    auto edit = [&](const char* pattern, int column) {
      return page.Edit(Numbered(pattern, i), kColumnLeft[column], top, kColumnWidth[column], 21);
    };
    page.Label(Numbered("LabelDout%d", i), kColumnLeft[0], top, kColumnWidth[0], 20,
               Numbered("DOut%d", i));

    // Commands are single words: no spaces, and none may begin like another of the same output.
    VSVBA_VorString* name = Text(*groups[0], edit("EditDoutName%d", 1));
    new VSVBA_ConstraintSubstr(name, reservedWords_);
    new VSVBA_ConstraintSubChar(name, ' ');
    outputNames_[i] = name;
    VSVBA_VorString* low = Text(*groups[1], edit("EditDoutStateL%d", 2));
    new VSVBA_ConstraintSubChar(low, ' ');
    VSVBA_VorString* high = Text(*groups[2], edit("EditDoutStateH%d", 3));
    new VSVBA_ConstraintSubChar(high, ' ');
    VSVBA_VorString* pulse = Text(*groups[3], edit("EditDoutPulse%d", 5));
    new VSVBA_ConstraintSubChar(pulse, ' ');

    BindBit(ByteNegateOut, i, page.Check(Numbered("CheckDigOutCpl%d", i), kColumnLeft[8], top + 2),
            "HintDigOutCpl", Win1250("Negovat výstup %d: jeho úroveň se obrátí"));
    BindBit(ByteMentionOut, i,
            page.Check(Numbered("CheckDigOutMent%d", i), kColumnLeft[9], top + 2), "HintDigOutMent",
            Win1250("Uvádět výstup %d ve zprávě o stavu"));

    // Each pair of an output's three state words is constrained against each other: high and pulse
    // each against low, and pulse against high.
    new VSVBA_ConstraintDifPref(high, low);
    new VSVBA_ConstraintDifPref(pulse, low);
    new VSVBA_ConstraintDifPref(pulse, high);
  }

  // Output names are told apart by their beginnings too.
  std::vector<VSettingVarByteArray*> names(outputNames_.begin(), outputNames_.end());
  // This must follow the row loop, because each constraint receives all kRows names at once.
  for (VSVBA_VorString* name : outputNames_) new VSVBA_ConstraintDifPrefX(name, names);
}

// Neither setting's descriptor is added to a group here, so they stay outside the memory image.
void KXADCdect::BuildInternational() {
  internationalPrefix_ = new VSettingVarByteArray(top_.get());
  new VSVBA2TEdit(internationalPrefix_, Bound<ui::Edit>(BoundControl::EditInternationalPrefix));
  // The two-argument string constructor keeps the trailing zero byte, giving a five-byte value.
  internationalPrefix_->loadBytes(std::string("+420\0", 5));

  alwaysInternational_ = new VSettingBit(top_.get());
  new VSettingBit2Check(alwaysInternational_,
                        Bound<ui::CheckBox>(BoundControl::CheckAlwaysInterNumber));
  // The check starts on until the user changes it.
  alwaysInternational_->loadValue(1);
  // phoneNumbers_ was filled by BuildPhoneBook, which must therefore run first. Each number gets
  // one validator tied to the check and the prefix.
  for (VSVBA_TelNumPDU* number : phoneNumbers_)
    new VValidatorNumToInternum(alwaysInternational_, number, internationalPrefix_);
}
