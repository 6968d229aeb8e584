#pragma once
// Settings put into the main window's controls as a user puts them: the control's page brought
// forward, the text typed or the box clicked, the field left. A value a user could not enter, or
// one the window cannot store, is refused with the reason; nothing is cut or changed silently.

#include <string>
#include <vector>

namespace ui {
class Control;
class TextControl;
}  // namespace ui
class TFormMain;
struct CommissionPlan;

struct SetOutcome {
  enum Kind {
    Done,
    Refused,    // a user could not do it, or the window cannot store it: reason holds lines
    Malformed,  // the value is not of the control's kind (a check box given a word)
  };
  Kind kind = Done;
  std::string reason;  // UTF-8; for Refused one or more lines, each ending in a line break
};

// The window's bound control of this name (names compared as the window compares them); null
// when there is none.
ui::Control* FindSetting(TFormMain& main, const std::string& name);

// Why typing this text would not give the control this text, or nothing when it would: control
// characters, characters the program's code page cannot hold, more than the control takes.
std::string WhyNotTyped(const ui::TextControl& control, const std::string& utf8);

// Puts the value (UTF-8; check boxes 1/0, on/off, true/false; radio buttons 1) into the control,
// leaves the field and lets the settings take it (one poll of the window).
SetOutcome SetLikeAUser(TFormMain& main, ui::Control& control, const std::string& value);

// A plan row's values put into the window one after the other; the cells a user could not enter
// (an unknown column, a value of the wrong kind, one the window cannot store), with the reason.
struct CellFault {
  std::string column;  // UTF-8
  std::string reason;  // UTF-8, lines joined by line breaks, none at the end
};
std::vector<CellFault> SetPlanRow(TFormMain& main, const CommissionPlan& plan, size_t row);

// The window's fields holding what cannot be stored (typedOnly: those just typed), one
// "NAME=VALUE: reason" line each, UTF-8, each ending in a line break.
std::string FaultLines(TFormMain& main, bool typedOnly);
