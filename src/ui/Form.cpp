/*
 * Implements the showing, closing, placement, focus order and docking of forms, the desktop's
 * stacking order, and the application that owns the forms. The file-wide g_app pointer ties them
 * together: a form makes itself the main form when built, and leaves the desktop and the main-form
 * slot when destroyed. Close asks OnCloseQuery and then lets OnClose pick hide, minimise or free.
 * ShowModal hands the form to the loop until a modal result is set; a Close during that time only
 * sets a cancel result. Docking takes a form off the desktop and keeps the size it will have when
 * floated again.
 */
#include "ui/Form.h"

#include <algorithm>

#include "ui/EventLoop.h"
#include "ui/Menu.h"

namespace ui {

// Set only through AppGlobal::Set, so it is null until an application installs itself; every use
// here checks it.
static Application* g_app = nullptr;

Application* App() {
  return g_app;
}

// ---- Form ----

Form::Form(Component* owner, std::string name) : Control(owner, std::move(name)) {
  // Forms start hidden, so the first Show counts as a change from hidden and raises OnShow.
  SetVisible(false);
  if (g_app != nullptr) {
    // Only the first form owned directly by the application becomes the main form; forms owned by
    // other components never do.
    if (owner == g_app && g_app->MainForm() == nullptr) g_app->SetMainForm(this);
    if (g_app->OnFormCreated) g_app->OnFormCreated(*this);
  }
}

Form::~Form() {
  if (g_app != nullptr) {
    // The desktop and the application would otherwise keep pointing at a destroyed form.
    g_app->GetDesktop().Remove(this);
    if (g_app->MainForm() == this) g_app->SetMainForm(nullptr);
  }
  active_ = nullptr;
}

Form* Form::ParentForm() const {
  return const_cast<Form*>(this);
}

void Form::SetState(WindowState state) {
  if (state == state_) return;
  state_ = state;
  if (state_ == WindowState::Normal) {
    // Control::SetBounds skips OnCanResize and leaves normal_ alone, so the saved rectangle
    // survives maximising; Minimized leaves the bounds unchanged.
    Control::SetBounds(normal_.left, normal_.top, normal_.width, normal_.height);
  } else if (state_ == WindowState::Maximized && g_app != nullptr) {
    const Rect area = g_app->GetDesktop().WorkArea();
    Control::SetBounds(area.left, area.top, area.width, area.height);
  }
  Notify(Prop::WindowState);
}

void Form::SetBounds(int left, int top, int width, int height) {
  int w = width, h = height;
  // Asked only when the size changes. A veto keeps the old size but still applies the move:
  // 300x200 asked to become 400x200 stays 300x200 at the new left and top.
  if (OnCanResize && (w != Width() || h != Height())) {
    bool resize = true;
    OnCanResize(*this, w, h, resize);
    if (!resize) {
      w = Width();
      h = Height();
    }
  }
  // Only in the normal state do new bounds become the restored rectangle.
  if (state_ == WindowState::Normal) normal_ = Rect{left, top, w, h};
  if (dockSite_ == nullptr) {
    undockWidth_ = w;
    undockHeight_ = h;
  }
  Control::SetBounds(left, top, w, h);
}

void Form::SetNormalBounds(const Rect& r) {
  normal_ = r;
  if (state_ == WindowState::Normal) Control::SetBounds(r.left, r.top, r.width, r.height);
  if (dockSite_ == nullptr) {
    undockWidth_ = r.width;
    undockHeight_ = r.height;
  }
}

void Form::Show() {
  HandleNeeded();
  const bool was = Visible();
  // Placement runs only when a floating, normal window goes from hidden to shown, so a window that
  // is already shown is not moved again.
  if (!was && dockSite_ == nullptr && state_ == WindowState::Normal) PlaceByPosition();
  SetVisible(true);
  BringToFront();
  if (!was && OnShow) OnShow(*this);
}

void Form::PlaceByPosition() {
  if (position_ == FormPosition::Designed || g_app == nullptr) return;
  Rect over = g_app->GetDesktop().WorkArea();
  const Form* main = g_app->MainForm();
  if (position_ == FormPosition::MainFormCenter && main != nullptr && main != this &&
      main->Visible() && main->State() == WindowState::Normal)
    over = main->Bounds();
  // Work area 0,0,1920x1040 and a 400x300 form give left 760, top 370. This goes through
  // Form::SetBounds, so normal_ is updated.
  SetBounds(over.left + (over.width - Width()) / 2, over.top + (over.height - Height()) / 2,
            Width(), Height());
}

int Form::ClientWidth() const {
  // A framed 400x300 form with a menu bar has a 392x253 client area (300-27-20). Both results are
  // clamped at 0.
  return dockSite_ != nullptr ? Width() : std::max(0, Width() - kFrameWidth);
}

int Form::ClientHeight() const {
  if (dockSite_ != nullptr) return Height();
  return std::max(0, Height() - kFrameHeight - (MenuBar().empty() ? 0 : kMenuHeight));
}

void Form::Hide() {
  if (!Visible()) return;
  SetVisible(false);
  if (OnHide) OnHide(*this);
}

int Form::ShowModal() {
  modal_ = true;
  // Cleared so that a result left over from an earlier run does not end this one at once.
  modalResult_ = mrNone;
  Show();
  const int result = Loop().ShowModal(*this);
  modal_ = false;
  // Ending a modal window closes it: its close handler runs as for any close.
  CloseAction action = CloseAction::Hide;
  if (OnClose) OnClose(*this, action);
  Hide();
  return result;
}

void Form::SetModalResult(int result) {
  modalResult_ = result;
}

void Form::Close() {
  if (modal_) {
    // A result already set, such as mrOk, is kept.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(*this, canClose);
  if (!canClose) return;
  const bool isMain = g_app != nullptr && g_app->MainForm() == this;
  // Unless the handler changes it, closing the main form frees it and terminates the application;
  // other forms are hidden.
  CloseAction action = isMain ? CloseAction::Free : CloseAction::Hide;
  if (OnClose) OnClose(*this, action);
  switch (action) {
    case CloseAction::None:
      break;
    case CloseAction::Hide:
      Hide();
      break;
    case CloseAction::Minimize:
      SetState(WindowState::Minimized);
      break;
    case CloseAction::Free:
      // Nothing is deleted here; the owner checks FreeRequested.
      freeRequested_ = true;
      Hide();
      if (isMain) g_app->Terminate();
      break;
  }
}

void Form::BringToFront() {
  if (handle_ && g_app != nullptr && dockSite_ == nullptr) g_app->GetDesktop().Raise(this);
}

void Form::HandleNeeded() {
  if (handle_) return;
  handle_ = true;
  BringToFront();
}

void Form::ManualDock(Control* site) {
  if (site == nullptr || site == dockSite_) return;
  // The undock size is taken before docking, and the docked form leaves the desktop's z-order.
  if (dockSite_ == nullptr) {
    undockWidth_ = Width();
    undockHeight_ = Height();
    if (g_app != nullptr) g_app->GetDesktop().Remove(this);
  }
  dockSite_ = site;
  SetParent(site);
}

void Form::ManualFloat(const Rect& bounds) {
  // dockSite_ is cleared first so that SetBounds records the new size as the undock size.
  dockSite_ = nullptr;
  SetParent(nullptr);
  SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
  if (handle_ && Visible()) BringToFront();
}

void Form::SetUndockSize(int width, int height) {
  undockWidth_ = width;
  undockHeight_ = height;
}

void Form::SetActiveControl(Control* control) {
  if (control == active_) return;
  Control* old = active_;
  active_ = control;
  // The exit and enter handlers may free this window (and the controls on it).
  const Ref<Form> self(this);
  const Ref<Control> entering(control);
  if (old != nullptr) old->DoExit();
  // The exit handler may have moved the focus on; then that decision stands.
  if (!self || active_ != control || entering.get() != control) return;
  if (control != nullptr) control->DoEnter();
  if (self) Notify(Prop::Focus);
}

static void CollectTabOrder(const Control& parent, std::vector<Control*>& out) {
  for (Control* c : parent.Children()) {
    // A nested form, and a hidden or disabled control, leave out their whole subtree; other
    // containers are walked depth-first in creation order.
    if (dynamic_cast<Form*>(c) != nullptr) continue;
    if (!c->Visible() || !c->Enabled()) continue;
    if (c->CanFocus() && c->TabStop()) out.push_back(c);
    CollectTabOrder(*c, out);
  }
}

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> out;
  CollectTabOrder(*this, out);
  return out;
}

void Form::UserFocusNext(bool backwards) {
  const auto order = TabOrder();
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), active_);
  size_t index;
  if (it == order.end()) {
    // With no active control in the order, Tab starts at the first control and Shift+Tab at the
    // last.
    index = backwards ? order.size() - 1 : 0;
  } else {
    const size_t pos = static_cast<size_t>(it - order.begin());
    // Wraps around: with 3 controls and the active one at 0, backwards gives (0+3-1)%3 = 2.
    index = backwards ? (pos + order.size() - 1) % order.size() : (pos + 1) % order.size();
  }
  order[index]->UserFocus();
}

void Form::UserHelp() {
  if (g_app != nullptr && g_app->OnHelp && UserCanAct()) g_app->OnHelp(*this);
}

bool Form::UserShortCut(const std::string& keys) {
  // Empty keys never match, even an item whose short-cut is empty.
  if (keys.empty()) return false;
  // The first matching item in Components() order wins.
  for (Component* c : Components()) {
    auto* item = dynamic_cast<MenuItem*>(c);
    if (item != nullptr && item->ShortCut() == keys) {
      item->UserClick();
      return true;
    }
  }
  return false;
}

std::vector<MenuItem*> Form::MenuBar() const {
  std::vector<MenuItem*> bar;
  for (Component* c : Components()) {
    auto* item = dynamic_cast<MenuItem*>(c);
    // Popup roots and sub-items are left out.
    if (item != nullptr && item->ParentItem() == nullptr && !item->Popup()) bar.push_back(item);
  }
  return bar;
}

// ---- Desktop ----

void Desktop::Raise(Form* form) {
  // Removing first keeps each form in the list once; the front of the list is top-most.
  Remove(form);
  zorder_.insert(zorder_.begin(), form);
}

void Desktop::Remove(Form* form) {
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), form), zorder_.end());
}

// ---- Application ----

void AppGlobal::Set(Application* app) {
  g_app = app;
}

Application::Application() : Component(nullptr, "Application") {}

Application::~Application() {
  // Forms go first, while the application is still reachable for their destructors.
  while (!Components().empty()) delete Components().back();
}

std::vector<Form*> Application::Forms() const {
  std::vector<Form*> forms;
  for (Component* c : Components())
    if (auto* form = dynamic_cast<Form*>(c)) forms.push_back(form);
  return forms;
}

}  // namespace ui
