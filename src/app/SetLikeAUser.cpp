/*
 * Drives the main window's bound controls as a user would, so each value reaches the settings
 * along the same path as typing or clicking. SetPlanRow looks up each plan column with FindSetting
 * and hands its value to SetLikeAUser. SetLikeAUser checks text with WhyNotTyped, types or clicks,
 * leaves the field and runs one poll of the window. It then asks FaultLines what the settings
 * would not store. Results tell apart what a user could not do (Refused) from a value of the wrong
 * kind (Malformed).
 */
#include "app/SetLikeAUser.h"

#include "app/BoundValues.h"
#include "app/CommissionPlan.h"
#include "app/FormMain.h"
#include "base/Cp1250.h"
#include "device/KXADCdect.h"
#include "settings/VSVBA2TEdit.h"
#include "ui/Controls.h"
#include "ui/Edit.h"
#include "ui/EventLoop.h"

ui::Control* FindSetting(TFormMain& main, const std::string& name) {
  ui::Control* found = nullptr;
  // Every bound control is checked, so if two names match, the later one in BoundControls is
  // returned.
  for (ui::Control* c : BoundControls(main))
    if (ui::SameName(c->Name(), name)) found = c;
  return found;
}

std::string WhyNotTyped(const ui::TextControl& control, const std::string& utf8) {
  // Control bytes (below 0x20, and DEL) are refused before any conversion is tried.
  for (const char ch : utf8)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
      return "the value holds control characters";
  const std::string bytes = Utf8ToCp1250(utf8);
  // If the round trip changes the text, some character has no place in the code page, and storing
  // it would alter the value.
  if (Cp1250ToUtf8(bytes) != utf8)
    return "the value holds characters the program's code page cannot hold";
  // A MaxLength of 0 or less means no limit. Otherwise the limit is compared with the byte count
  // after conversion, which is one byte per code-page character.
  if (control.MaxLength() > 0 && static_cast<int>(bytes.size()) > control.MaxLength())
    return "the value is longer than the control takes (" + std::to_string(control.MaxLength()) +
           " characters)";
  return {};
}

SetOutcome SetLikeAUser(TFormMain& main, ui::Control& c, const std::string& value) {
  const auto refused = [&](const std::string& why) {
    return SetOutcome{SetOutcome::Refused, c.Name() + ": " + why + "\n"};
  };
  // A disabled or hidden control may only sit on a page that is not shown. Each enclosing tab
  // sheet is made active, innermost first, and then the enabled check is made again.
  if (!c.EffectivelyEnabled() || !c.Showing()) {
    // Pages other than the shown one are not "hidden" to a user: bring its page forward.
    for (ui::Control* p = c.Parent(); p != nullptr; p = p->Parent())
      if (auto* sheet = dynamic_cast<ui::TabSheet*>(p))
        if (sheet->PageControlOf() != nullptr) sheet->PageControlOf()->SetActivePage(sheet);
  }
  if (!c.EffectivelyEnabled()) return refused("the control is disabled");
  if (auto* box = dynamic_cast<ui::CheckBox*>(&c)) {
    bool want;
    if (value == "1" || value == "on" || value == "true")
      want = true;
    else if (value == "0" || value == "off" || value == "false")
      want = false;
    else if (value == "mixed")
      return refused("a check box cannot be set to mixed");
    else
      return {SetOutcome::Malformed, c.Name() + " takes 1/0, on/off or true/false"};
    const ui::CheckState target = want ? ui::CheckState::Checked : ui::CheckState::Unchecked;
    // A check box changes state on each click, so at most three clicks pass through every state of
    // a three-state box. A box that never reaches the target is refused rather than left in
    // between.
    for (int i = 0; i < 3 && box->State() != target; ++i) box->UserClick();
    if (box->State() != target) return refused("the check box does not take that state");
  } else if (auto* radio = dynamic_cast<ui::RadioButton*>(&c)) {
    // A radio button can only be selected, so 1 is the only value it takes.
    if (value != "1") return {SetOutcome::Malformed, c.Name() + " takes 1 (select it)"};
    radio->UserClick();
  } else if (auto* text = dynamic_cast<ui::TextControl*>(&c);
             text != nullptr && !WhyNotTyped(*text, value).empty()) {
    // A text control whose value passes WhyNotTyped skips this branch and goes on to the Edit or
    // ComboBox branch. One of neither kind ends as "cannot be set".
    return refused(WhyNotTyped(*text, value));
  } else if (auto* edit = dynamic_cast<ui::Edit*>(&c)) {
    // The text is converted to the code page that WhyNotTyped has just checked, so the conversion
    // loses nothing.
    edit->UserReplace(Utf8ToCp1250(value));
  } else if (auto* combo = dynamic_cast<ui::ComboBox*>(&c)) {
    combo->UserReplace(Utf8ToCp1250(value));
  } else {
    return {SetOutcome::Malformed, c.Name() + " cannot be set"};
  }
  // Leave the control, then let the settings settle: the window's poll step does what the next
  // tick of its timer would, without waiting for that tick (a wait per value adds up over a plan).
  main.SetActiveControl(nullptr);
  // Messages are run on both sides of the poll: first those queued by leaving the field, then
  // those queued by the poll. FaultLines then reads settled fields.
  ui::Loop().ProcessMessages();
  main.PollStep();
  ui::Loop().ProcessMessages();
  // Only faults of fields just typed count, so an older fault elsewhere in the window does not
  // refuse this value.
  std::string faults = FaultLines(main, true);
  if (!faults.empty()) return {SetOutcome::Refused, std::move(faults)};
  return {};
}

std::string FaultLines(TFormMain& main, bool typedOnly) {
  // Only a KXADCdect module gives field faults here; with another module or none, the result is
  // empty.
  auto* kx2 = dynamic_cast<KXADCdect*>(main.uniModule.get());
  if (kx2 == nullptr) return {};
  std::string lines;
  for (const FieldFault& f : FieldFaults(kx2->Settings(), typedOnly))
    lines += f.control->Name() + "=" + Cp1250ToUtf8(f.control->Text()) + ": " +
             Cp1250ToUtf8(f.reason) + "\n";
  return lines;
}

std::vector<CellFault> SetPlanRow(TFormMain& main, const CommissionPlan& plan, size_t row) {
  std::vector<CellFault> faults;
  for (const std::string& assignment : plan.Assignments(row)) {
    const size_t eq = assignment.find('=');
    const std::string column = assignment.substr(0, eq);
    ui::Control* control = FindSetting(main, column);
    const SetOutcome outcome = control == nullptr
                                   ? SetOutcome{SetOutcome::Malformed, "unknown setting " + column}
                                   : SetLikeAUser(main, *control, assignment.substr(eq + 1));
    if (outcome.kind == SetOutcome::Done) continue;
    std::string reason = outcome.reason;
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    // Trailing line breaks are removed because a CellFault reason ends without one; breaks between
    // several fault lines are kept.
    faults.push_back({column, reason});
  }
  return faults;
}
