// The program's options in the per-user settings store, under the application's key followed by
// "Options": read at start-up, written when the window closes. Texts are text values, booleans
// the texts "0" and "1", integers numbers (or decimal text where a text value already stands).

#include <cstdlib>
#include <fstream>

#include "app/Dialogs.h"
#include "app/FormMain.h"
#include "base/Cp1250.h"
#include "base/LangText.h"
#include "base/Paths.h"
#include "base/SettingsStore.h"
#include "components/VQelAppInfo.h"
#include "components/VQelTerminal.h"
#include "lang/VQelLanguage.h"
#include "serial/TQlsComm32.h"
#include "ui/EventLoop.h"

namespace {

// The options' sections below the application key, with their typed rules.
class OptionsIni {
 public:
  // The key is built once: the application's registry path, with a backslash added when it lacks
  // one, then the application's name and "\Options\", so each section name is simply appended to
  // it. Path "A" and name "B" give "A\B\Options\", and section "General" becomes
  // "A\B\Options\General".
  OptionsIni(SettingsStore& store, const VQelAppInfo& info)
      : store_(store), key_(KeyOf(info) + "\\Options\\") {}

  std::string ReadString(const std::string& section, const std::string& name,
                         const std::string& def) const {
    return store_.ReadString(key_ + section, name, def);
  }
  bool ReadBool(const std::string& section, const std::string& name, bool def) const {
    // A missing value yields the default as given. Any stored value is read as an integer and
    // counts as true unless it is zero.
    if (store_.ValueType(key_ + section, name) == SettingsValueType::None) return def;
    return store_.ReadInteger(key_ + section, name, def ? 1 : 0) != 0;
  }
  int ReadInteger(const std::string& section, const std::string& name, int def) const {
    return store_.ReadInteger(key_ + section, name, def);
  }
  bool WriteString(const std::string& section, const std::string& name, const std::string& v) {
    return store_.WriteString(key_ + section, name, v);
  }
  bool WriteBool(const std::string& section, const std::string& name, bool v) {
    // Booleans are stored as the texts "1" and "0", not as integers.
    return store_.WriteString(key_ + section, name, v ? "1" : "0");
  }
  bool WriteInteger(const std::string& section, const std::string& name, int v) {
    // A value already stored as text keeps that type, so 42 is written as the text "42". An absent
    // or numeric value is written as an integer.
    if (store_.ValueType(key_ + section, name) == SettingsValueType::String)
      return store_.WriteString(key_ + section, name, std::to_string(v));
    return store_.WriteInteger(key_ + section, name, v);
  }

 private:
  static std::string KeyOf(const VQelAppInfo& info) {
    std::string path = info.RegistryPath();
    if (path.empty() || path.back() != '\\') path += '\\';
    return path + info.AppName();
  }
  SettingsStore& store_;
  std::string key_;
};

// The terminal's section name contains a backslash, so it names a nested section below the options
// key.
const char* const kGeneral = "General";
const char* const kProject = "Project";
const char* const kTerminal = "Forms\\VQelTerminal1_Form";

// Adds a trailing slash to a non-empty folder so that a file name can be appended. An empty folder
// stays empty, so "" followed by "a.cfg" gives a bare name.
std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

void TFormMain::LoadOptions() {
  // The store is still read below after this warning, with each read falling back to its default.
  if (env_.store != nullptr && !env_.store->UnreadableReason().empty()) {
    // Said once, here: the file is kept as it is, and this run's changes are not stored in it.
    const std::string text = GetLangText(
        "Texts", "OptionsUnreadable",
        Win1250("Soubor voleb programu nelze číst; ponechá se a změny voleb se neuloží: "));
    MessageBox2(text + PathText(env_.store->FilePath()) + " (" +
                    PathText(env_.store->UnreadableReason()) + ")",
                ui::MB_OK | ui::MB_ICONWARNING);
  }
  // Without a store or the options window, the controls keep the values they were built with. The
  // SMS centres are loaded either way.
  if (env_.store != nullptr && FormOptions != nullptr) {
    OptionsIni ini(*env_.store, *VQelAppInfo1);
    // Nothing stored: the port chosen when the window was built (the first found) stays.
    QlsComm321->SetCommPort(ini.ReadString(kGeneral, "CommPort", QlsComm321->CommPort()));
    // The combo box is set from the port chosen on the line above, so this call must follow
    // SetCommPort.
    QlsComm321->SetCommComboBoxIndex(*ComboComm);
    VQelLanguage1->SetCurrLanguage(ini.ReadString(kGeneral, "Language", ""));
    FormOptions->RGroupExpLevel->SetItemIndex(ini.ReadInteger(kGeneral, "UserExpLevel", 0));
    FormOptions->CheckCheckEEREAD->SetChecked(ini.ReadBool(kProject, "ReadEEPtwice", true));
    FormOptions->CheckWriteFull->SetChecked(ini.ReadBool(kProject, "WriteFull", false));
    FormOptions->CheckSpoilCRC->SetChecked(ini.ReadBool(kProject, "WriteBadCRC", false));
    FormOptions->CheckReview->SetChecked(ini.ReadBool(kProject, "ReviewWrites", true));
    FormOptions->CheckArchive->SetChecked(ini.ReadBool(kProject, "KeepArchive", true));
    SaveDialog2->SetInitialDir(ini.ReadString(kProject, "DirectoryReport", documentsDir));
    // The default is the folder and name the save dialog already holds. The path is split at its
    // last slash: "/h/cfg/a.cfg" gives folder "/h/cfg/" and name "a.cfg", while a path with no
    // slash gives an empty folder and the whole text as the name. Both dialogs receive the same
    // pair.
    const std::string config = ini.ReadString(
        kProject, "ConfigFile", WithSlash(SaveDialog1->InitialDir()) + SaveDialog1->FileName());
    const size_t slash = config.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : config.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? config : config.substr(slash + 1);
    SaveDialog1->SetInitialDir(folder);
    OpenDialog1->SetInitialDir(folder);
    SaveDialog1->SetFileName(name);
    OpenDialog1->SetFileName(name);

    // The terminal is hidden and docked as stored before the window positions are loaded. Its
    // stored left and top are applied after those positions and after the terminal choice.
    VQelTerminal1->SetVisible(false);
    VQelTerminal1->SetDocked(ini.ReadBool(kTerminal, "Docked", VQelTerminal1->GetDocked()));
    VQelAppInfo1->loadPositions();
    FormOptions->RGroupTerminal->SetItemIndex(ini.ReadInteger(kGeneral, "Terminal", 0));
    VQelTerminal1->SetFormLeft(ini.ReadInteger(kTerminal, "Left", VQelTerminal1->GetFormLeft()));
    VQelTerminal1->SetFormTop(ini.ReadInteger(kTerminal, "Top", VQelTerminal1->GetFormTop()));
  }
  LoadSmsCentres();
}

bool TFormMain::SaveOptions() {
  // Returning true here means there was nothing to write; it does not count as a failure.
  if (env_.store == nullptr || FormOptions == nullptr) return true;
  // An options file that could not be read is left alone; the user was told at start.
  if (!env_.store->UnreadableReason().empty()) return true;
  OptionsIni ini(*env_.store, *VQelAppInfo1);
  // Every write below goes through this one batch. The result is false if the batch fails to
  // finish or if any single write failed.
  SettingsStore::Batch batch(*env_.store);
  // A simulated unit's port is gone with the program: the user's own port stays stored.
  const bool simulated =
      !env_.simulatedPort.empty() && QlsComm321->CommPort() == env_.simulatedPort;
  // Each write stands first in its &&, so it still runs after an earlier failure; ok only gathers
  // the failures.
  bool ok = ini.WriteString(kGeneral, "CommPort", simulated ? storedPort_ : QlsComm321->CommPort());
  ok = ini.WriteString(kGeneral, "Language", VQelLanguage1->GetCurrLanguage()) && ok;
  ok = ini.WriteInteger(kGeneral, "UserExpLevel", FormOptions->RGroupExpLevel->ItemIndex()) && ok;
  ok = ini.WriteInteger(kGeneral, "Terminal", FormOptions->RGroupTerminal->ItemIndex()) && ok;
  ok = ini.WriteBool(kProject, "ReadEEPtwice", FormOptions->CheckCheckEEREAD->Checked()) && ok;
  ok = ini.WriteBool(kProject, "WriteFull", FormOptions->CheckWriteFull->Checked()) && ok;
  ok = ini.WriteBool(kProject, "WriteBadCRC", FormOptions->CheckSpoilCRC->Checked()) && ok;
  ok = ini.WriteBool(kProject, "ReviewWrites", FormOptions->CheckReview->Checked()) && ok;
  ok = ini.WriteBool(kProject, "KeepArchive", FormOptions->CheckArchive->Checked()) && ok;
  ok = ini.WriteString(kProject, "DirectoryReport", SaveDialog2->InitialDir()) && ok;
  ok = ini.WriteString(kProject, "ConfigFile",
                       WithSlash(SaveDialog1->InitialDir()) + SaveDialog1->FileName()) &&
       ok;
  // The window positions are saved through the application info, inside the same batch.
  ok = VQelAppInfo1->savePositions() && ok;
  ok = ini.WriteBool(kTerminal, "Docked", VQelTerminal1->GetDocked()) && ok;
  ok = ini.WriteInteger(kTerminal, "Left", VQelTerminal1->GetFormLeft()) && ok;
  ok = ini.WriteInteger(kTerminal, "Top", VQelTerminal1->GetFormTop()) && ok;
  return batch.Finish() && ok;
}

// Reads qel_smsc.ini from the windows folder, one combo item per line. A file that cannot be
// opened leaves the combo box as it was and shows an error naming the path.
void TFormMain::LoadSmsCentres() {
  const std::string path = windowsDir + "qel_smsc.ini";
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      // A trailing carriage return is stripped, so files with CRLF line endings give the same
      // items as files with LF endings.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    ComboSCA->SetItems(lines);
    return;
  }
  MessageBox2(
      GetLangText("Texts", "CannotSMSC", Win1250("Nenalezen soubor s konfigurací SMS center")) +
          " (" + PathText(path) + ").",
      ui::MB_OK | ui::MB_ICONERROR);
}
