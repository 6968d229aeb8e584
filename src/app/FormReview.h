#pragma once
// The window shown before a write: which station the unit holds beside the one about to be
// written (with a warning when they differ, or that the unit holds no valid configuration), and
// every setting the write will change, in the technician's words. Write goes on; Cancel, Escape
// or closing the window sends nothing.

#include <string>
#include <vector>

#include "app/BoundValues.h"
#include "ui/Controls.h"
#include "ui/Form.h"

class TFormReview : public ui::Form {
 public:
  explicit TFormReview(ui::Component* owner);
  ui::Label* LabelStations = nullptr;
  ui::Label* LabelWarning = nullptr;
  ui::Label* LabelChanges = nullptr;
  ui::Memo* MemoChanges = nullptr;
  ui::Button* BtnWrite = nullptr;
  ui::Button* BtnCancel = nullptr;

  struct Review {
    // The station names (Windows-1250); unitValid false: the unit holds no valid configuration.
    std::string unitStation;
    std::string windowStation;
    bool unitValid = true;
    // What the write changes (unit -> window); not used when the unit holds nothing valid.
    std::vector<ValueDifference> changes;
    // A further warning to show (another check's finding); empty: none.
    std::string extraWarning;
  };
  // Fills the window.
  void ShowReview(const Review& review);
  // Shows the window modally; true when the user chose Write.
  bool Ask(const Review& review);
};
