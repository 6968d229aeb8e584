/*
 * Implements the base control: a tree of parents and children, property setters, and the entry
 * points through which user input reaches a control. Every setter that changes a value reports a
 * Prop to the FormView showing the control's form; for a docked form without a view of its own,
 * that is the host's view. SetParent keeps the tree, the view and the form's active control in
 * step. The User* methods run event handlers inside a UserScope and check Alive() before each
 * further step, because a handler may destroy the control.
 */
#include "ui/Control.h"

#include <algorithm>
#include <cstring>

#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Menu.h"

namespace ui {

std::string CText(const std::string& text) {
  // Text ends at the first NUL, so "ab\0cd" is kept as "ab".
  const size_t zero = text.find('\0');
  return zero == std::string::npos ? text : text.substr(0, zero);
}

Control::Control(Component* owner, std::string name) : Component(owner, std::move(name)) {}

Control::~Control() {
  AnnounceEnd();
  // Children that belong to other owners lose their parent; the form forgets its focus.
  for (Control* child : std::vector<Control*>(children_)) child->SetParent(nullptr);
  if (Form* form = ParentForm(); form != nullptr && form != this) {
    if (form->active_ == this) form->active_ = nullptr;
  }
  SetParent(nullptr);
}

Form* Control::ParentForm() const {
  // Stops at the nearest Form above and takes the answer from that form's own ParentForm.
  for (Control* c = parent_; c != nullptr; c = c->parent_) {
    if (auto* form = dynamic_cast<Form*>(c)) return form->ParentForm();
  }
  return nullptr;
}

void Control::SetParent(Control* parent) {
  // Re-parenting to the same parent sends no notifications and keeps the child's place among its
  // siblings.
  if (parent == parent_) return;
  Control* old = parent_;
  if (old != nullptr) {
    // Runs while parent_ still points at the old parent, so the removal reaches the old form's
    // view.
    NotifyRemoved();
    if (Form* form = ParentForm(); form != nullptr && form->active_ == this)
      form->active_ = nullptr;
    auto& siblings = old->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    // A re-parented control goes last among its new siblings; DialogKey and the tab order follow
    // this order.
    parent_->children_.push_back(this);
    // Runs after parent_ is set, so the new form's view is told.
    NotifyAdded();
  }
  ParentChanged(old);
}

// The view that shows a form: its own, or, for a form docked into another window without a view
// of its own, the host's.
static FormView* ViewShowing(Form* form) {
  // Follows a chain of dock sites for at most eight forms, so a cycle of hosts cannot loop
  // forever.
  for (int depth = 0; form != nullptr && depth < 8; ++depth) {
    if (form->View() != nullptr) return form->View();
    Control* site = form->HostDockSite();
    form = site != nullptr ? site->ParentForm() : nullptr;
  }
  return nullptr;
}

// A control placed on a form is announced to the view of the form it now sits on; for a form
// docked into another window that is the host's view.
void Control::NotifyAdded() {
  Form* form = parent_ != nullptr ? parent_->ParentForm() : nullptr;
  if (FormView* view = ViewShowing(form)) view->ControlAdded(*this);
}

void Control::NotifyRemoved() {
  Form* form = parent_ != nullptr ? parent_->ParentForm() : nullptr;
  if (FormView* view = ViewShowing(form)) view->ControlRemoved(*this);
}

void Control::Notify(Prop what) {
  if (FormView* view = ViewShowing(ParentForm())) view->ControlChanged(*this, what);
}

void Control::SetTextRaw(const std::string& text) {
  // Unlike SetText, this always notifies and never raises OnChange.
  text_ = CText(text);
  Notify(Prop::Text);
}

void Control::SetText(const std::string& text) {
  std::string value = CText(text);
  // Compares after truncating at NUL, so setting "ab\0x" on a control showing "ab" changes
  // nothing.
  if (value == text_) return;
  text_ = std::move(value);
  Notify(Prop::Text);
  if (TextRaisesChange()) DoChange();
}

void Control::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Notify(Prop::Hint);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Notify(Prop::Enabled);
}

bool Control::EffectivelyEnabled() const {
  for (const Control* c = this; c != nullptr; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  if (visible && parent_ == nullptr) {
    // A top-level form about to be shown without a view asks the application for one before the
    // flag changes, so the Visible notification has a view to reach.
    if (auto* form = dynamic_cast<Form*>(this); form != nullptr && form->View() == nullptr) {
      if (Application* app = App(); app != nullptr && app->OnFormNeedsView)
        app->OnFormNeedsView(*form);
    }
  }
  visible_ = visible;
  Notify(Prop::Visible);
}

bool Control::Showing() const {
  for (const Control* c = this; c != nullptr; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void Control::SetFontColor(Color color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  Notify(Prop::FontColor);
}

void Control::SetBackColor(Color color) {
  if (color == color_) return;
  color_ = color;
  Notify(Prop::Color);
}

void Control::SetFontBold(bool bold) {
  if (bold == fontBold_) return;
  fontBold_ = bold;
  // Bold, scale and pitch are all reported to the view as Prop::FontColor.
  Notify(Prop::FontColor);
}

void Control::SetFontScale(int percent) {
  // Zero or negative percentages are ignored.
  if (percent == fontScale_ || percent <= 0) return;
  fontScale_ = percent;
  Notify(Prop::FontColor);
}

void Control::SetFontFixedPitch(bool fixed) {
  if (fixed == fontFixedPitch_) return;
  fontFixedPitch_ = fixed;
  Notify(Prop::FontColor);
}

void Control::SetBounds(int left, int top, int width, int height) {
  Rect r{left, top, width, height};
  if (r == bounds_) return;
  bounds_ = r;
  Notify(Prop::Bounds);
}

bool Control::Focused() const {
  Form* form = ParentForm();
  return form != nullptr && form->ActiveControl() == this;
}

void Control::SetFocus() {
  if (Form* form = ParentForm()) form->SetActiveControl(this);
}

bool Control::UserFocus() {
  if (!CanFocus() || !UserCanAct()) return false;
  Form* form = ParentForm();
  if (form == nullptr) return false;
  UserScope scope(*this);
  const Ref<Form> window(form);
  form->SetActiveControl(this);
  // The focus handlers may destroy the control or the form; the result is true only if both
  // survive and the focus really landed here.
  return scope.Alive() && window && form->ActiveControl() == this;
}

void Control::UserKey(char key) {
  if (!UserCanAct()) return;
  UserScope scope(*this);
  uint16_t vk = 0;
  // Only Return, Escape, Backspace and Tab have a virtual key; other characters skip OnKeyDown and
  // DialogKey.
  switch (key) {
    case '\r':
      vk = VK_RETURN;
      break;
    case 0x1B:
      vk = VK_ESCAPE;
      break;
    case '\b':
      vk = VK_BACK;
      break;
    case '\t':
      vk = VK_TAB;
      break;
    default:
      break;
  }
  if (vk != 0 && OnKeyDown) {
    OnKeyDown(*this, vk, ssNone);
    // Stops if vk reads 0 after the handler, or if the control is gone.
    if (vk == 0 || !scope.Alive()) return;
  }
  if (vk != 0 && DialogKey(vk)) return;
  if (OnKeyPress) OnKeyPress(*this, key);
  if (key != 0 && scope.Alive()) ApplyKey(key);
}

bool Control::UserKeyPreview(char key) {
  if (!OnKeyPress || !UserCanAct()) return false;
  UserScope scope(*this);
  char handled = key;
  OnKeyPress(*this, handled);
  // An unchanged character means the handler did not act on it; a character replaced by 0 counts
  // as handled but is not applied.
  if (handled == key) return false;
  if (handled != 0 && scope.Alive()) ApplyKey(handled);
  return true;
}

bool Control::DialogKey(uint16_t key) {
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  if (key == VK_RETURN && dynamic_cast<Memo*>(this) != nullptr) return false;  // wants returns
  Form* form = ParentForm();
  if (form == nullptr) return false;
  // Return on a button presses that button, as the focused button is the default one.
  if (auto* focused = dynamic_cast<Button*>(this); focused != nullptr && key == VK_RETURN) {
    focused->UserClick();
    return true;
  }
  // Reversed onto the stack so that the first child pops first: a depth-first search in child
  // order that stops at the first showing, enabled default or cancel button.
  std::vector<Control*> stack(form->Children().rbegin(), form->Children().rend());
  while (!stack.empty()) {
    Control* c = stack.back();
    stack.pop_back();
    if (auto* b = dynamic_cast<Button*>(c)) {
      const bool match = key == VK_RETURN ? b->IsDefault() : b->IsCancel();
      if (match && b->Showing() && b->EffectivelyEnabled()) {
        b->UserClick();
        return true;
      }
    }
    // Does not descend into nested forms, whose buttons answer their own keys.
    if (dynamic_cast<Form*>(c) == nullptr)
      stack.insert(stack.end(), c->Children().rbegin(), c->Children().rend());
  }
  // A dialog without a cancel button still answers Escape: it closes, as its title bar's close
  // button does.
  if (key == VK_ESCAPE && form->Border() == BorderStyle::Dialog &&
      form->HostDockSite() == nullptr) {
    form->UserClose();
    return true;
  }
  return false;
}

void Control::UserKeyDown(uint16_t key, unsigned shift) {
  if (!UserCanAct()) return;
  UserScope scope(*this);
  if (OnKeyDown) OnKeyDown(*this, key, shift);
  if (key != 0 && scope.Alive()) ApplyKeyDown(key, shift);
}

void Control::UserClick() {
  if (!UserCanAct()) return;
  UserScope scope(*this);
  // Focuses first, so the field the user leaves sees its exit before the click handler runs.
  if (CanFocus()) UserFocus();
  if (scope.Alive()) DoClick();
}

void Control::DoChange() {
  if (OnChange) OnChange(*this);
}
void Control::DoClick() {
  if (OnClick) OnClick(*this);
}
void Control::DoEnter() {
  if (OnEnter) OnEnter(*this);
}
void Control::DoExit() {
  if (OnExit) OnExit(*this);
}

MenuItem* Control::PopupMenu() const {
  // Null when the stored component is not a MenuItem.
  return dynamic_cast<MenuItem*>(popupMenu_.get());
}

void Control::SetPopupMenu(MenuItem* menu) {
  popupMenu_ = menu;
}

}  // namespace ui
