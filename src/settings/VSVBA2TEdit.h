#pragma once
// A byte string shown as text in an edit, and the PIN's edit (VSVBA2TEdit_PIN).
//
// An edit whose kind can tell why a text cannot be stored (faultOf) keeps such a text as the user
// typed it when the field is left: red, with the reason as its hint, the value untouched, until
// the user changes it or a load or read replaces it. Putting the digits before the fault in its
// place would store a number or PIN the user never wrote.

#include <string>
#include <vector>

#include "settings/ControlHandle.h"
#include "settings/VSettingVarByteArray2String.h"
#include "ui/Controls.h"

class VSVBA2TEdit : public VSettingVarByteArray2String {
 public:
  // The edit takes at most 254 characters (the device description may lower the limit).
  VSVBA2TEdit(VSettingVarByteArray* parent, ui::Edit* edit);

  // Background of a text that is not in use (button face) and in use (window).
  bool showInactive() override;
  bool showActive() override;
  void detachControl() override;
  bool isEditorInvalid() override;
  bool showValue() override;
  bool takeValue() override;
  void paint() override;
  bool accept() override;
  void update() override;
  // The reason shown as the hint follows the language.
  bool retranslate() override;

  // Why the text cannot be stored as typed, in the user's language; empty when it can.
  virtual std::string faultOf(const std::string& /*text*/) { return {}; }
  // The fault of the text the edit holds now (empty without an edit).
  std::string fault();

  virtual void onChange() { editorChanged(); }
  virtual void onLeave() { editorLeft(); }
  virtual void onKeyPress(char& key) { editorKey(key, edit_.get()); }
  virtual void attachEdit(ui::Edit* edit);

  ui::Edit* edit() const { return edit_.get(); }

 private:
  // Shows the colour, and the fault as the hint while there is one (the hint it had comes back).
  void showFault();

  settings::OwnedControl<ui::Edit> edit_{this, updating_};
  bool faultShown_ = false;
  std::string plainHint_;
};

// The SIM card's PIN: empty (none asked) or 4 to 8 digits.
class VSVBA2TEdit_PIN : public VSVBA2TEdit {
 public:
  using VSVBA2TEdit::VSVBA2TEdit;
  std::string faultOf(const std::string& text) override;
};

// A field whose text cannot be stored as it stands, and why (in the user's language).
struct FieldFault {
  ui::Control* control = nullptr;
  std::string reason;
};
// The fields of the tree that hold such text now, in the tree's order. Writing or saving while
// there is one would store something the window does not show.
// typedOnly: only fields the user typed into (not values loaded from a file or the unit).
std::vector<FieldFault> FieldFaults(VSettingTop& top, bool typedOnly = false);
