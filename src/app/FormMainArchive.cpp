// The main window's side of the archive: every read and write is archived once it has ended,
// configurations come back from the archive into the window, and the history window opens from
// the File menu.

#include <ctime>
#include <sstream>

#include "app/Dialogs.h"
#include "app/FormHistory.h"
#include "app/FormMain.h"
#include "archive/Archive.h"
#include "base/Cp1250.h"
#include "base/LangText.h"
#include "base/Paths.h"
#include "base/ProgramVersion.h"
#include "components/VQelAppInfo.h"
#include "eeprom/VConfigByteArray.h"
#include "protocol/VUniModule.h"
#include "serial/TQlsComm32.h"
#include "ui/EventLoop.h"

namespace {
const char* const kTexts = "Texts";
}

archive::Archive* TFormMain::Archive() {
  if (env_.archivePath.empty()) return nullptr;
  if (!archive_) archive_ = std::make_shared<archive::Archive>(env_.archivePath);
  return archive_.get();
}

void TFormMain::ArchiveTransferEnd(bool writing, bool ok) {
  ArchiveOperation(writing ? "write" : transferIsBackup_ ? "backup" : "read", ok);
  transferIsBackup_ = false;
}

archive::Entry TFormMain::ArchiveEntryNow(const std::string& operation, bool ok,
                                          const std::optional<std::string>& message) {
  VUniModule& m = *uniModule;
  archive::Entry e;
  e.time = static_cast<int64_t>(std::time(nullptr));
  e.operation = operation;
  e.ok = ok;
  // The message of this operation; one shown before it started says nothing about it.
  if (message)
    e.message = Cp1250ToUtf8(*message);
  else if (messagesShown_ != messagesAtTransfer_)
    e.message = Cp1250ToUtf8(lastMessage_);
  e.port = QlsComm321->CommPort();
  if (m.devTypeC != 0xFF || m.devTypeB != 0xFF || m.devTypeA != 0xFF) {
    e.type = Cp1250ToUtf8(m.TypeName(m.devTypeC, m.devTypeB, m.devTypeA));
    e.firmware = std::to_string(m.verMajor) + "." + std::to_string(m.verMinor);
  }
  e.memory = m.Image().capacity();
  e.version = ThisProgramVersion().productVersion;
  return e;
}

bool TFormMain::ArchiveOperation(const std::string& operation, bool ok,
                                 const std::optional<std::string>& message) {
  if (FormOptions != nullptr && !FormOptions->CheckArchive->Checked()) return false;
  if (Archive() == nullptr || !uniModule) return false;
  archive::Entry e = ArchiveEntryNow(operation, ok, message);
  // A read that failed brought no configuration; a write that failed still tells what was
  // meant to go to the unit.
  if (ok || operation == "write") {
    // Taken before the bytes are laid out again for the entry, which makes their checksums
    // match whatever the unit held.
    if (operation != "write") e.damaged = uniModule->Image().configDamaged();
    e.config = ConfigBytes();
    e.station = Cp1250ToUtf8(EditStationName->Text());
  }
  return AddToArchive(e);
}

bool TFormMain::ArchiveBackup(const UnitHeld& held) {
  if (FormOptions != nullptr && !FormOptions->CheckArchive->Checked()) return false;
  if (Archive() == nullptr || !uniModule) return false;
  const std::string config(held.file.begin(), held.file.end());
  // Read (or verified by a write) on this connection and archived then: kept already.
  if (config == lastArchivedConfig_) return true;
  archive::Entry e = ArchiveEntryNow("backup", true, std::string());
  e.damaged = held.damaged;
  e.config = config;
  e.station = Cp1250ToUtf8(held.station);
  return AddToArchive(e);
}

bool TFormMain::AddToArchive(const archive::Entry& e) {
  archive::Archive* store = Archive();
  const bool added = store->Add(e) != 0;
  if (added) lastArchivedConfig_ = e.config;
  for (const archive::Notice& n : store->TakeNotices()) {
    std::string text;
    switch (n.kind) {
      case archive::Trouble::Busy:
        text = GetLangText(
            kTexts, "ArchiveBusy",
            Win1250("Archiv čtení a zápisů drží jiný program; tato operace nebyla archivována."));
        break;
      case archive::Trouble::Unwritable:
        text = GetLangText(
                   kTexts, "ArchiveUnwritable",
                   Win1250("Do archivu čtení a zápisů nelze zapisovat, operace se nearchivují: ")) +
               PathText(n.detail);
        break;
      case archive::Trouble::Renamed:
        text =
            GetLangText(
                kTexts, "ArchiveRenamed",
                Win1250("Archiv čtení a zápisů byl poškozen; byl přejmenován a založen nový: ")) +
            PathText(n.detail);
        break;
    }
    if (onArchiveNotice)
      onArchiveNotice(text);
    else
      VQelAppInfo1->MessageBox2(text, ui::MB_OK | ui::MB_ICONINFORMATION);
  }
  if (FormHistory != nullptr && FormHistory->Visible()) FormHistory->Refill();
  return added;
}

std::string TFormMain::ConfigBytes() {
  if (!uniModule) return {};
  // Laying the settings out is what a save does; it leaves the window's state as it was.
  const bool saved = configSaved;
  const std::vector<uint8_t> bytes = uniModule->Image().fileBytes();
  configSaved = saved;
  return std::string(bytes.begin(), bytes.end());
}

bool TFormMain::LoadConfigBytes(const std::string& bytes, const std::string& source) {
  if (!uniModule) return false;
  std::istringstream in(bytes);
  if (!uniModule->LoadFile(in)) {
    MessageBox2(GetLangText(kTexts, "CannotReadCfg", Win1250("Chyba při čtení souboru ")) + source,
                ui::MB_OK | ui::MB_ICONERROR);
    return false;
  }
  configSaved = true;
  ShowUnsavedOrigin(source);
  return true;
}

std::vector<BoundValue> TFormMain::ValuesOfConfig(const std::string& bytes) {
  if (!uniModule) return {};
  const bool saved = configSaved;
  const std::string own = ConfigBytes();
  std::istringstream in(bytes);
  std::vector<BoundValue> values;
  if (uniModule->LoadFile(in)) values = BoundValues(*this);
  std::istringstream back(own);
  uniModule->LoadFile(back);
  configSaved = saved;
  return values;
}

void TFormMain::MenuHistoryClick() {
  if (FormHistory != nullptr) FormHistory->Open();
}
