/*
 * Lists the archive's entries for the station text typed in, a fixed-width line each, in a
 * read-only list. The technician acts on the entry whose line holds the caret: compare it with the
 * main window, load it into the window, save its configuration as an .eep file, or load it and
 * then write it to the unit. The list is rebuilt whenever the window is shown and whenever the
 * station field changes. entries_ keeps the listed entries in line order, which is how a caret
 * position is turned back into an entry. Only the id is taken from it, and the entry is fetched
 * again from the archive.
 */
#include "app/FormHistory.h"

#include <ctime>

#include "app/FormCompare.h"
#include "app/FormMain.h"
#include "app/Place.h"
#include "base/AtomicFile.h"
#include "base/Cp1250.h"
#include "base/LangText.h"
#include "base/Paths.h"
#include "ui/EventLoop.h"

namespace {

const char* const kSection = "FormHistory";

// Seconds since the epoch in local time as yyyy-mm-dd hh:mm:ss, always 19 characters, the width of
// LineOf's first column.
std::string LocalTime(int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// Known operation names get translated words; any other name is shown as stored, converted from
// UTF-8 to Windows-1250.
std::string OperationText(const std::string& operation) {
  if (operation == "read") return GetLangText(kSection, "OpRead", Win1250("čtení"));
  if (operation == "write") return GetLangText(kSection, "OpWrite", Win1250("zápis"));
  if (operation == "backup") return GetLangText(kSection, "OpBackup", Win1250("záloha"));
  return Utf8ToCp1250(operation);
}

}  // namespace

TFormHistory::TFormHistory(ui::Component* owner, TFormMain& main)
    : ui::Form(owner, "FormHistory"), main_(main) {
  SetText(Win1250("Historie čtení a zápisů"));
  SetBorder(ui::BorderStyle::Sizeable);
  SetPosition(ui::FormPosition::MainFormCenter);
  SetBounds(0, 0, 640, 420);
  LabelStation = Place<ui::Label>(this, this, "LabelStation", 8, 12, 80, 16, "Stanice:");
  EditStation = Place<ui::Edit>(this, this, "EditStation", 92, 8, 240, 22);
  // Each keystroke in the station field reads the list from the archive again.
  EditStation->OnChange = [this](ui::Control&) { Refill(); };
  LabelColumns = Place<ui::Label>(this, this, "LabelColumns", 8, 38, 624, 16,
                                  Win1250("Čas, stanice, operace, výsledek, typ, firmware"));
  MemoEntries = Place<ui::Memo>(this, this, "MemoEntries", 8, 58, 624, 284);
  MemoEntries->SetReadOnly(true);
  // Fixed pitch keeps LineOf's padded columns aligned.
  MemoEntries->SetFontFixedPitch(true);
  BtnCompare =
      Place<ui::Button>(this, this, "BtnCompare", 8, 352, 130, 26, Win1250("Porovnat s oknem"));
  BtnCompare->OnClick = [this](ui::Control&) { BtnCompareClick(); };
  BtnLoad = Place<ui::Button>(this, this, "BtnLoad", 144, 352, 130, 26, Win1250("Načíst do okna"));
  BtnLoad->OnClick = [this](ui::Control&) { BtnLoadClick(); };
  BtnSave =
      Place<ui::Button>(this, this, "BtnSave", 280, 352, 130, 26, Win1250("Uložit jako .eep"));
  BtnSave->OnClick = [this](ui::Control&) { BtnSaveClick(); };
  BtnWrite =
      Place<ui::Button>(this, this, "BtnWrite", 416, 352, 130, 26, Win1250("Zapsat do jednotky"));
  BtnWrite->OnClick = [this](ui::Control&) { BtnWriteClick(); };
  BtnClose = Place<ui::Button>(this, this, "BtnClose", 552, 352, 80, 26, Win1250("Zavřít"));
  BtnClose->OnClick = [this](ui::Control&) { Close(); };
  BtnClose->SetCancel(true);
  SaveDialog = new ui::FileDialog(this, "SaveDialog", ui::FileDialog::Kind::Save);
  SaveDialog->SetTitle(Win1250("Uložit záznam archivu"));
  SaveDialog->SetFilter(Win1250("Konfigurace zařízení (*.eep)|*.eep"));
  SaveDialog->SetDefaultExt("eep");
  SaveDialog->SetOptions(ui::ofHideReadOnly | ui::ofPathMustExist | ui::ofOverwritePrompt);
  // The list is read whenever the window is shown: entries may have come since.
  OnShow = [this](ui::Form&) { Refill(); };
}

std::string TFormHistory::LineOf(const archive::Entry& e) {
  const std::string result = e.ok ? GetLangText(kSection, "ResultOk", "ok")
                                  : GetLangText(kSection, "ResultFailed", "chyba");
  // Columns of letters of one width: a Windows-1250 text has a byte per letter.
  const auto column = [](std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text + "  ";
  };
  return column(LocalTime(e.time), 19) + column(Utf8ToCp1250(e.station), 20) +
         column(OperationText(e.operation), 8) + column(result, 7) +
         column(Utf8ToCp1250(e.type), 18) + e.firmware;
}

// Gives "záznam archivu <id> (<time>, <station>)", without the station part when there is none. It
// is the compare window's caption and the name passed with the configuration to LoadConfigBytes.
std::string TFormHistory::TitleOf(const archive::Entry& e) {
  std::string title = GetLangText(kSection, "EntryTitle", Win1250("záznam archivu")) + " " +
                      std::to_string(e.id) + " (" + LocalTime(e.time);
  if (!e.station.empty()) title += ", " + Utf8ToCp1250(e.station);
  return title + ")";
}

// A window that is already visible is not shown again, so its list is refilled here.
void TFormHistory::Open() {
  if (Visible())
    Refill();
  else
    Show();  // which fills the list
}

// Without an archive the list is emptied. The caret goes back to the start, so after each refill
// the first entry is the selected one.
void TFormHistory::Refill() {
  archive::Archive* store = main_.Archive();
  entries_ =
      store != nullptr ? store->List(Cp1250ToUtf8(EditStation->Text())) : decltype(entries_){};
  std::vector<std::string> lines;
  lines.reserve(entries_.size());
  for (const archive::Entry& e : entries_) lines.push_back(LineOf(e));
  MemoEntries->SetLines(lines);
  MemoEntries->SetSelStart(0);
  MemoEntries->SetSelLength(0);
}

// Skips index newlines to reach the start of that line, or the end of the text when there are
// fewer lines. For index 2 and "a\nb\nc" the caret lands at 4.
void TFormHistory::SelectEntry(size_t index) {
  const std::string text = MemoEntries->Text();
  size_t at = 0;
  for (size_t line = 0; line < index && at != std::string::npos; ++line) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  MemoEntries->SetSelStart(at == std::string::npos ? static_cast<int>(text.size())
                                                   : static_cast<int>(at));
  MemoEntries->SetSelLength(0);
}

// The newlines before the caret give the line number. A negative caret counts as 0, and a line
// past the last entry, such as a trailing empty line, is clamped to the last entry. The archive's
// answer for that id, possibly none, is returned as it is.
std::optional<archive::Entry> TFormHistory::Selected() {
  if (entries_.empty()) return std::nullopt;
  const std::string text = MemoEntries->Text();
  const size_t caret = static_cast<size_t>(std::max(0, MemoEntries->SelStart()));
  size_t line = 0;
  for (size_t i = 0; i < caret && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  line = std::min(line, entries_.size() - 1);
  archive::Archive* store = main_.Archive();
  if (store == nullptr) return std::nullopt;
  return store->Get(entries_[line].id);
}

// Only an entry that was found but holds no configuration brings a message; a missing entry
// returns nothing silently.
std::optional<archive::Entry> TFormHistory::SelectedWithConfig() {
  std::optional<archive::Entry> e = Selected();
  if (e && e->config.empty()) {
    main_.MessageBox2(GetLangText(kSection, "NoConfig", Win1250("Záznam nemá konfiguraci")),
                      ui::MB_OK | ui::MB_ICONINFORMATION);
    return std::nullopt;
  }
  return e;
}

void TFormHistory::BtnCompareClick() {
  const auto e = SelectedWithConfig();
  if (!e || main_.FormCompare == nullptr) return;
  // The entry's configuration is turned into values the way the main window reads them. When it
  // gives none, nothing is shown.
  const std::vector<BoundValue> entry = main_.ValuesOfConfig(e->config);
  if (entry.empty()) return;
  TFormCompare& compare = *main_.FormCompare;
  // The compare window measures against the unit otherwise: its caption and legend say what
  // this time, and are put back when it closes.
  const std::string caption = compare.Text();
  const std::string legend = compare.LabelCompare->Text();
  compare.SetText(TitleOf(*e));
  compare.LabelCompare->SetText(
      GetLangText(kSection, "CompareLegend",
                  Win1250("Rozdíly proti záznamu archivu: stránka, popis: archiv -> okno")));
  // The entry goes first and the window second, so each line reads archive -> window, as the
  // legend says.
  compare.ShowDifferences(Differences(entry, BoundValues(main_)));
  compare.ShowModal();
  compare.SetText(caption);
  compare.LabelCompare->SetText(legend);
}

bool TFormHistory::LoadSelected() {
  const auto e = SelectedWithConfig();
  if (!e) return false;
  // As a load from a file: edits not yet saved get the close's question first.
  if (!main_.configSaved && main_.AskToSaveChanges() == ui::IDCANCEL) return false;
  // The result tells BtnWriteClick whether to go on: a cancelled question or a failed load stops
  // the write.
  return main_.LoadConfigBytes(e->config, TitleOf(*e));
}

void TFormHistory::BtnLoadClick() {
  LoadSelected();
}

void TFormHistory::BtnSaveClick() {
  const auto e = SelectedWithConfig();
  if (!e) return;
  // The default name is the station, or archive-<id> when there is none. Slashes become
  // underscores so the name stays in one folder, e.g. "A/B" gives "A_B.eep".
  std::string name = e->station.empty() ? "archive-" + std::to_string(e->id) : e->station;
  for (char& c : name)
    if (c == '/') c = '_';
  SaveDialog->SetFileName(name + ".eep");
  if (!SaveDialog->Execute()) return;
  std::string path = SaveDialog->FileName();
  // A bare file name, with no '/', is placed in the dialog's starting folder.
  if (path.find('/') == std::string::npos)
    path = IncludeTrailingSeparator(SaveDialog->InitialDir()) + path;
  // When the write fails, an error box is the only outcome.
  if (!WriteFileAtomically(path, e->config).ok())
    main_.MessageBox2(GetLangText("Texts", "CannotWriteEep", Win1250("Chyba při zápisu nastavení")),
                      ui::MB_OK | ui::MB_ICONERROR);
}

void TFormHistory::BtnWriteClick() {
  // The window's own Write, with whatever it asks before it writes.
  if (LoadSelected()) main_.WriteEEPROM->UserClick();
}
