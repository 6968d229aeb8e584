#include "settings/VSVBA2TEdit.h"

#include "base/Cp1250.h"
#include "base/LangText.h"

VSVBA2TEdit::VSVBA2TEdit(VSettingVarByteArray* parent, ui::Edit* edit)
    : VSettingVarByteArray2String(parent) {
  edit_.handle(&ui::Control::OnChange, [this] { onChange(); });
  edit_.handle(&ui::Control::OnExit, [this] { onLeave(); });
  edit_.handle(&ui::Control::OnKeyPress, [this](char& key) { onKeyPress(key); });
  if (edit != nullptr) edit->SetMaxLength(254);
  edit_.attach(edit);
  paint();
}

void VSVBA2TEdit::attachEdit(ui::Edit* edit) {
  if (edit != nullptr) edit->SetMaxLength(254);
  edit_.attach(edit);
  showValue();
  paint();
}

void VSVBA2TEdit::detachControl() {
  edit_.detach([](ui::Edit& e) { e.SetText(""); });
}

bool VSVBA2TEdit::showInactive() {
  if (edit_) edit_->SetBackColor(ui::clBtnFace);
  return false;
}

bool VSVBA2TEdit::showActive() {
  if (edit_) edit_->SetBackColor(ui::clWindow);
  return false;
}

bool VSVBA2TEdit::isEditorInvalid() {
  if (!edit_) {
    error_ = false;
    return false;
  }
  return textDiffers(edit_->Text());
}

bool VSVBA2TEdit::showValue() {
  if (!edit_) return false;
  const bool differed = textDiffers(edit_->Text());
  {
    settings::UpdatingScope scope(updating_);
    edit_->SetText(valueText());
  }
  return differed;
}

bool VSVBA2TEdit::takeValue() {
  if (!edit_) return error_;
  if (!faultOf(edit_->Text()).empty()) {
    // The value stays what it was; the editor stops showing it (see accept).
    if (!error_) markDirty();
    error_ = true;
    return true;
  }
  return takeText(edit_->Text());
}

std::string VSVBA2TEdit::fault() {
  return edit_ ? faultOf(edit_->Text()) : std::string();
}

bool VSVBA2TEdit::accept() {
  VSettingTop* root = top();
  if (!presented_ && root != nullptr && root->keepInvalidOnAccept && !fault().empty()) {
    // The user left the field: the text stays as typed, marked, until it is changed. The value
    // is the one accepted before, not whatever part of the text was valid while it was typed.
    restoreValue();
    if (VSettingVarByteArray* owner = array()) {
      const TInputBuffer& bytes = getBytes();
      owner->setBytes(bytes.Data(), static_cast<int>(bytes.Length()));
      owner->commitValue();
    }
    error_ = true;
    colour_ = ui::clRed;
    paint();
    return false;
  }
  return VSettingVarByteArray2String::accept();
}

void VSVBA2TEdit::update() {
  VSettingVarByteArray2String::update();
  // A value from a file or the unit that cannot be stored as it reads (a PIN with letters) is
  // marked as well: writing it would fail later, where nobody sees why.
  if (colour_ != ui::clRed && !fault().empty()) {
    colour_ = ui::clRed;
    paint();
  } else if (faultShown_ && fault().empty()) {
    paint();
  }
}

bool VSVBA2TEdit::retranslate() {
  if (edit_ && faultShown_) edit_->SetHint(fault());
  return false;
}

void VSVBA2TEdit::paint() {
  if (!edit_) return;
  edit_->SetFontColor(colour_);
  edit_->SetEnabled(true);
  showFault();
}

void VSVBA2TEdit::showFault() {
  const std::string reason = fault();
  if (!reason.empty()) {
    if (!faultShown_) plainHint_ = edit_->Hint();
    faultShown_ = true;
    edit_->SetHint(reason);
  } else if (faultShown_) {
    faultShown_ = false;
    edit_->SetHint(plainHint_);
  }
}

std::string VSVBA2TEdit_PIN::faultOf(const std::string& text) {
  bool digits = true;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (text.empty() || (digits && text.size() >= 4 && text.size() <= 8)) return {};
  // The unit hands the PIN to the SIM card, which takes nothing else: a unit with another PIN
  // never registers on the network.
  return GetLangText("Texts", "FaultPIN", Win1250("PIN je prázdný nebo 4 až 8 číslic"));
}

std::vector<FieldFault> FieldFaults(VSettingTop& top, bool typedOnly) {
  std::vector<FieldFault> out;
  for (int i = 0; i < top.childCount(); ++i) {
    auto* array = dynamic_cast<VSettingVarByteArray*>(top.child(i));
    if (array == nullptr) continue;
    for (VSettingVarByteArrayDependant* d : array->dependants()) {
      auto* editor = dynamic_cast<VSVBA2TEdit*>(d);
      if (editor == nullptr || editor->edit() == nullptr) continue;
      if (typedOnly && editor->isPresented()) continue;
      std::string reason = editor->fault();
      if (!reason.empty()) out.push_back({editor->edit(), std::move(reason)});
    }
  }
  return out;
}
