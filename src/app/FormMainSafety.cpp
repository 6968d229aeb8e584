// The main window's guards against losing a configuration or writing the wrong one: fields that
// cannot be stored stop a write, a save and the report; Read asks before edits are dropped; a
// read is the unit's, not the file's; Write shows what it will change on the unit first and keeps
// what the unit held.

#include <ctime>
#include <sstream>

#include "app/Dialogs.h"
#include "app/FormMain.h"
#include "app/FormReview.h"
#include "base/AtomicFile.h"
#include "base/Cp1250.h"
#include "base/LangText.h"
#include "base/Paths.h"
#include "components/VQelAppInfo.h"
#include "device/KXADCdect.h"
#include "eeprom/VConfigByteArray.h"
#include "protocol/VScriptSyncEEPROM.h"
#include "protocol/VUniModule.h"
#include "settings/VSVBA2TEdit.h"
#include "ui/EventLoop.h"

namespace {

const char* const kTexts = "Texts";

}  // namespace

bool TFormMain::RefuseInvalidFields(bool typedOnly) {
  auto* kx2 = dynamic_cast<KXADCdect*>(uniModule.get());
  if (kx2 == nullptr) return false;
  const std::vector<FieldFault> faults = FieldFaults(kx2->Settings(), typedOnly);
  if (faults.empty()) return false;
  std::string text =
      GetLangText(kTexts, "InvalidFields",
                  Win1250("Tyto údaje nelze uložit tak, jak jsou napsané. Opravte je:"));
  for (const FieldFault& f : faults) {
    const BoundValue v = ValueOfControl(*f.control);
    std::string place = v.page;
    if (!v.caption.empty()) place += (place.empty() ? "" : ", ") + v.caption;
    text += "\n" + place + ": \"" + f.control->Text() + "\" - " + f.reason;
  }
  MessageBox2(text, ui::MB_OK | ui::MB_ICONERROR);
  return true;
}

std::string TFormMain::StationFileName() {
  std::string name;
  for (char c : EditStationName->Text()) {
    const auto byte = static_cast<unsigned char>(c);
    // What a file name cannot hold here or on the other systems the file may travel to.
    if (byte < 0x20 || byte == 0x7F || std::string_view("<>\"/\\:*?|").find(c) != std::string::npos)
      name += '_';
    else
      name += c;
  }
  if (name.find_first_not_of(" ._") == std::string::npos) name = VQelAppInfo1->AppName();
  return Cp1250ToUtf8(name) + ".eep";
}

void TFormMain::ShowUnsavedOrigin(const std::string& title) {
  shownFile_.clear();
  shownOrigin_ = title;
  UpdateCaption();
  SaveDialog1->SetInitialDir(documentsDir);
  SaveDialog1->SetFileName(StationFileName());
}

bool TFormMain::KeepUnitBackup(const UnitHeld& held) {
  const std::string& station = held.station;
  const std::vector<uint8_t>& file = held.file;
  if (file.empty()) return true;  // the unit held no configuration: there is nothing to keep
  // The archive keeps it with the unit's other reads and writes; without an archive (switched
  // off, or it cannot take the entry) it goes to a file of its own.
  if (ArchiveBackup(held)) return true;
  // A program without a folder of its own (windows built for a test) keeps nothing rather than
  // fill whatever folder it was started in.
  if (documentsDir.empty()) return true;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S UTC", &utc);
  std::string name;
  for (char c : Cp1250ToUtf8(station)) name += c == '/' || c == '\0' ? '_' : c;
  const std::string folder = documentsDir + "Backups/";
  const std::string path = folder + (name.empty() ? "" : name + " ") + stamp + ".eep";
  if (EnsureDirectory(folder) &&
      WriteFileAtomically(path,
                          std::string_view(reinterpret_cast<const char*>(file.data()), file.size()))
          .ok())
    return true;
  MessageBox2(GetLangText(kTexts, "CannotKeepBackup",
                          Win1250("Nelze uložit zálohu obsahu jednotky, nic se nezapíše: ")) +
                  PathText(path),
              ui::MB_OK | ui::MB_ICONERROR);
  return false;
}

TFormMain::UnitHeld TFormMain::TakeUnitHeld() {
  UnitHeld held;
  held.known = true;
  held.station = EditStationName->Text();
  held.damaged = uniModule->Image().configDamaged();
  held.file = uniModule->Image().fileBytes();
  held.values = BoundValues(*this);
  return held;
}

void TFormMain::ReadEEPROMClick() {
  if (!uniModule || reviewStage_ != ReviewStage::None) return;
  // A read replaces what the window shows: edits not yet saved get the close's question first.
  if (!configSaved && AskToSaveChanges() == ui::IDCANCEL) return;
  uniModule->ReadEEPROM();
}

void TFormMain::WriteEEPROMClick() {
  if (!uniModule || reviewStage_ != ReviewStage::None) return;
  if (RefuseInvalidFields()) return;
  const bool review = FormReview != nullptr && FormOptions != nullptr &&
                      FormOptions->ReviewWrites() && !uniModule->IsDisconnected();
  if (!review) {
    StartWrite();
    return;
  }
  if (unitHeld_.known) {
    ReviewAndWrite();
    return;
  }
  // What the unit holds is not known on this connection: it is read now, and the window's
  // configuration put back afterwards.
  windowFile_ = uniModule->Image().fileBytes();
  windowSaved_ = configSaved;
  reviewNotes_.clear();
  reviewStage_ = ReviewStage::Reading;
  // The read is the backup of what the unit holds before the write.
  nextReadIsBackup_ = true;
  if (!windowFile_.empty() && uniModule->ReadEEPROM()) return;
  nextReadIsBackup_ = false;
  reviewStage_ = ReviewStage::None;
  StartWrite();  // refused there with its own message
}

bool TFormMain::WriteWithoutReview() {
  if (!uniModule || reviewStage_ != ReviewStage::None || RefuseInvalidFields()) return false;
  StartWrite();
  return uniModule->SyncScript().IsRunning();
}

void TFormMain::StartWrite() {
  if (keepUnitBackups && unitHeld_.known && unitHeld_.valid && !KeepUnitBackup(unitHeld_)) return;
  writing_ = TakeUnitHeld();
  uniModule->WriteEEPROM();
}

void TFormMain::ReviewAndWrite() {
  TFormReview::Review review;
  review.unitValid = unitHeld_.valid;
  review.unitStation = unitHeld_.station;
  review.windowStation = EditStationName->Text();
  // What the unit holds reads, but its checksums say it is not what was written to it.
  if (unitHeld_.valid && unitHeld_.damaged) review.extraWarning = DamagedText();
  if (unitHeld_.valid) review.changes = Differences(unitHeld_.values, BoundValues(*this));
  if (FormReview->Ask(review)) StartWrite();
}

void TFormMain::RestoreWindowAfterReview() {
  const std::string bytes(windowFile_.begin(), windowFile_.end());
  std::istringstream in(bytes);
  uniModule->LoadFile(in);
  configSaved = windowSaved_;
  windowFile_.clear();
}

void TFormMain::TransferEnded(bool wrote, bool ok) {
  lastTransferWrote_ = wrote;
  if (wrote) {
    // A verified write leaves the unit holding what was written; any other end leaves it
    // unknown (a write cut off leaves it incomplete).
    const bool verified = FormOptions == nullptr || FormOptions->VerifyReads();
    unitHeld_ = ok && verified ? writing_ : UnitHeld{};
    writing_ = {};
    return;
  }
  if (reviewStage_ != ReviewStage::Reading || ok) return;
  // The read before the review failed. A unit without a valid configuration is still reviewed
  // (and written); a read that was cut off or aborted says so and nothing is written.
  const bool invalid = uniModule->SyncScript().FoundNoConfiguration();
  RestoreWindowAfterReview();
  if (invalid) {
    unitHeld_ = {};
    unitHeld_.known = true;
    unitHeld_.valid = false;
    reviewStage_ = ReviewStage::Show;
    return;
  }
  reviewStage_ = ReviewStage::None;
  for (const auto& [text, flags] : reviewNotes_) MessageBox2(text, flags);
  reviewNotes_.clear();
}

void TFormMain::UnitValuesTaken() {
  if (lastTransferWrote_) return;
  unitHeld_ = TakeUnitHeld();
  if (reviewStage_ == ReviewStage::Reading) {
    RestoreWindowAfterReview();
    reviewStage_ = ReviewStage::Show;
    return;
  }
  // The window now shows the unit's configuration, which no file holds.
  configSaved = true;
  ShowUnsavedOrigin(EditStationName->Text() + " (" +
                    GetLangText(kTexts, "ReadFromUnit", Win1250("načteno z jednotky")) + ")");
}

int TFormMain::ModuleMessage(const std::string& text, unsigned flags) {
  if (messageCapture) {
    ++messagesShown_;
    lastMessage_ = text;
    messageCapture(text, flags);
    return ui::IDOK;
  }
  if (reviewing()) {
    reviewNotes_.emplace_back(text, flags);
    return ui::IDOK;
  }
  return MessageBox2(text, flags);
}

void TFormMain::ReviewStep() {
  // One poll after the window's configuration was put back: its controls show it again.
  if (reviewStage_ != ReviewStage::Show || (uniModule && uniModule->Busy())) return;
  reviewStage_ = ReviewStage::None;
  reviewNotes_.clear();
  ReviewAndWrite();
}
