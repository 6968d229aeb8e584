#pragma once
// The history window: the archive's entries newest first (local time, station, operation,
// result, unit type, firmware), narrowed by a part of the station name, and for the entry at
// the list's caret: compare it with the window, load it into the window, save it as a
// configuration file, or load it and write it to the unit through the window's own Write.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/Archive.h"
#include "ui/Controls.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"

class TFormMain;

class TFormHistory : public ui::Form {
 public:
  TFormHistory(ui::Component* owner, TFormMain& main);
  ui::Label* LabelStation = nullptr;
  ui::Edit* EditStation = nullptr;
  ui::Label* LabelColumns = nullptr;
  ui::Memo* MemoEntries = nullptr;
  ui::Button* BtnCompare = nullptr;
  ui::Button* BtnLoad = nullptr;
  ui::Button* BtnSave = nullptr;
  ui::Button* BtnWrite = nullptr;
  ui::Button* BtnClose = nullptr;
  ui::FileDialog* SaveDialog = nullptr;

  // Shows the window with the list filled from the archive (filled again when shown already).
  void Open();
  // Reads the list again (the filter changed, or an entry was added).
  void Refill();
  // The entries listed, in the list's order.
  const std::vector<archive::Entry>& Entries() const { return entries_; }
  // Puts the list's caret on the entry at index (what a user's click on its line does).
  void SelectEntry(size_t index);
  // The entry at the caret, with its configuration; none when the list is empty.
  std::optional<archive::Entry> Selected();
  // One line of the list (Windows-1250).
  static std::string LineOf(const archive::Entry& e);
  // How the window's caption names a loaded entry (Windows-1250).
  static std::string TitleOf(const archive::Entry& e);

  void BtnCompareClick();
  void BtnLoadClick();
  void BtnSaveClick();
  void BtnWriteClick();

 private:
  // The selected entry's configuration; none (the reason shown) when it has none.
  std::optional<archive::Entry> SelectedWithConfig();
  bool LoadSelected();

  TFormMain& main_;
  std::vector<archive::Entry> entries_;
};
