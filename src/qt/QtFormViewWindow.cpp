// The form's own window: its title, colour, border, place and size, its state, the focus, the
// menu bar and the controls' context menus; and the model's changes handed to the bindings.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "qt/Binding.h"
#include "qt/QtFormView.h"
#include "qt/QtText.h"
#include "ui/AccessKeys.h"
#include "ui/AccessibleNames.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Menu.h"

namespace qtui {

// ---- model -> widgets ----

void QtFormView::ControlChanged(ui::Control& control, ui::Prop what) {
  if (!form_) return;
  if (&control == form_.get()) {
    SyncScope sync(*this);
    ApplyForm(what);
    return;
  }
  Binding* binding = Find(&control);
  if (binding == nullptr) return;
  if (what == ui::Prop::Text || what == ui::Prop::Hint || what == ui::Prop::Bounds ||
      what == ui::Prop::Visible || what == ui::Prop::TabVisible)
    ScheduleNames();
  // The widget the user is acting on is still inside its signal: it learns what the model made
  // of the action once the action is over.
  if (&control == acting_) {
    if (std::find(held_.begin(), held_.end(), what) == held_.end()) held_.push_back(what);
    return;
  }
  // The selection the widget just reported.
  if (what == ui::Prop::Selection && &control == pushing_) return;
  SyncScope sync(*this);
  binding->Apply(what);
}

void QtFormView::ComponentChanged(ui::Component& component, ui::Prop what) {
  auto* item = dynamic_cast<ui::MenuItem*>(&component);
  if (!form_ || item == nullptr) return;
  // A caption, hint or state changes its action in place (a change of language touches every
  // item); items that move, come or go rebuild the bar.
  const auto known = menuActions_.find(item);
  bool placed = known != menuActions_.end() && known->second->isSeparator() == item->IsSeparator();
  if (placed && item->ParentItem() != nullptr) {
    placed = menuActions_.count(item->ParentItem()) != 0;
  } else if (placed) {
    const std::vector<ui::MenuItem*> bar = form_->MenuBar();
    placed = std::find(bar.begin(), bar.end(), item) != bar.end();
  }
  if (placed && what != ui::Prop::PageOrder && what != ui::Prop::Other) {
    SyncScope sync(*this);
    ApplyMenuItem(*item, *known->second);
    // The bar's own height may change with its items.
    if (item->ParentItem() == nullptr) ApplyFormBounds();
    return;
  }
  ScheduleMenuRebuild();
}

void QtFormView::ApplyMenuItem(const ui::MenuItem& item, QAction& action) {
  action.setText(ToQt(item.Caption()));
  action.setEnabled(item.Enabled());
  action.setVisible(item.Visible());
  if (item.IsSeparator() || !item.Items().empty() || item.ParentItem() == nullptr) return;
  action.setCheckable(item.Checked());
  action.setChecked(item.Checked());
  action.setStatusTip(TooltipOf(item.Hint()));
  action.setShortcut(item.ShortCut().empty() ? QKeySequence()
                                             : QKeySequence(ToQt(item.ShortCut())));
}

// ---- names ----

void QtFormView::ScheduleNames() {
  if (namesPending_) return;
  namesPending_ = true;
  // A change of language retitles every control: one naming after all of them.
  QTimer::singleShot(0, this, [this] {
    namesPending_ = false;
    ApplyNames();
  });
}

void QtFormView::ApplyNames() {
  if (!form_) return;
  const ui::AccessibleNaming naming = ui::NameControls(*form_);
  std::map<const ui::Control*, std::string> keyed = ui::AssignAccessKeys(*form_, naming);
  std::swap(keyed, keyed_);
  {
    SyncScope sync(*this);
    for (const auto& [control, binding] : bindings_) {
      const auto was = keyed.find(control);
      const auto now = keyed_.find(control);
      const bool same = (was == keyed.end()) == (now == keyed_.end()) &&
                        (now == keyed_.end() || was->second == now->second);
      if (!same) binding->Apply(ui::Prop::Text);
    }
  }
  for (const auto& [control, binding] : bindings_) {
    QWidget* widget = binding->Widget();
    const auto name = naming.names.find(control);
    const QString text = name == naming.names.end() ? QString() : ToQt(name->second);
    widget->setAccessibleName(text);
    widget->setAccessibleDescription(TooltipOf(control->Hint()));
    // An editable box's edit part takes the focus for it; a radio group's buttons keep their own
    // captions.
    if (QWidget* focus = binding->FocusTarget();
        focus != widget && qobject_cast<QAbstractButton*>(focus) == nullptr) {
      focus->setAccessibleName(text);
      focus->setAccessibleDescription(TooltipOf(control->Hint()));
    }
    // The edit part of an editable box and the bar of a tab widget are read on their own.
    QWidget* inner = nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) inner = combo->lineEdit();
    if (QTabWidget* tabs = binding->Tabs()) inner = tabs->tabBar();
    if (inner != nullptr) {
      inner->setAccessibleName(text);
      inner->setAccessibleDescription(TooltipOf(control->Hint()));
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      const auto buddy = naming.buddies.find(control);
      const Binding* field = buddy == naming.buddies.end() ? nullptr : Find(buddy->second);
      label->setBuddy(field != nullptr ? field->FocusTarget() : nullptr);
    }
  }
}

QString QtFormView::ShownCaption(const ui::Control& control) const {
  const auto it = keyed_.find(&control);
  return ToQt(it != keyed_.end() ? it->second : control.Text());
}

// ---- the window ----

int QtFormView::ToView(int v) const {
  return static_cast<int>(std::lround(v * scale_));
}

int QtFormView::ToModel(int v) const {
  return static_cast<int>(std::lround(v / scale_));
}

QRect QtFormView::ToView(const ui::Rect& r) const {
  // Edges, not sizes, are scaled: neighbours that touch in the model touch here too.
  const int left = ToView(r.left);
  const int top = ToView(r.top);
  return QRect(left, top, ToView(r.left + r.width) - left, ToView(r.top + r.height) - top);
}

const ui::Control* QtFormView::Grower() const {
  if (!form_ || form_->Sizeable()) return nullptr;
  for (const ui::Control* c : form_->Children())
    if (dynamic_cast<const ui::PageControl*>(c) != nullptr && c->Visible()) return c;
  return nullptr;
}

QRect QtFormView::Placed(const ui::Control& control) const {
  const QRect r = ToView(control.Bounds());
  const ui::Control* grower = extra_.width() <= 0 && extra_.height() <= 0 ? nullptr : Grower();
  if (grower == nullptr || control.Parent() != form_.get()) return r;
  if (&control == grower) return r.adjusted(0, 0, extra_.width(), extra_.height());
  const ui::Rect g = grower->Bounds();
  if (control.Top() >= g.Bottom()) return r.translated(0, extra_.height());
  if (control.Left() >= g.Right()) return r.translated(extra_.width(), 0);
  return r;
}

int QtFormView::MenuHeight() const {
  return menuBar_ != nullptr && !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;
}

QSize QtFormView::ViewSize(const ui::Rect& r) const {
  const int menu = MenuHeight() > 0 ? kMenuHeight : 0;
  return QSize(std::max(1, ToView(r.width - kFrameWidth)),
               std::max(1, ToView(r.height - kFrameHeight - menu) + MenuHeight()));
}

QSize QtFormView::ModelSize(const QSize& view) const {
  const int menu = MenuHeight() > 0 ? kMenuHeight : 0;
  return QSize(ToModel(view.width()) + kFrameWidth,
               ToModel(view.height() - MenuHeight()) + kFrameHeight + menu);
}

QPoint QtFormView::Growth(const ui::Rect& r) const {
  const int menu = MenuHeight() > 0 ? kMenuHeight : 0;
  const int width = r.width - kFrameWidth;
  const int height = r.height - kFrameHeight - menu;
  return QPoint(ToView(width) - width, ToView(height) - height);
}

QPoint QtFormView::ViewPos(const ui::Rect& r) const {
  // A window placed where it was designed or stored grows to the right and down; a centred one
  // grows round its centre, over the main window that has grown the first way.
  QPoint pos(r.left, r.top);
  if (form_->Position() == ui::FormPosition::Designed) return pos;
  pos -= Growth(r) / 2;
  const ui::Application* app = ui::App();
  const ui::Form* main = app != nullptr ? app->MainForm() : nullptr;
  if (form_->Position() == ui::FormPosition::MainFormCenter && main != nullptr &&
      main != form_.get() && main->Visible() && main->Position() == ui::FormPosition::Designed)
    pos += Growth(main->Bounds()) / 2;
  return pos;
}

QPoint QtFormView::OnDesktop(QPoint pos, const QSize& size) const {
  // The model fits its windows into the work area by its own sizes; grown, a window may reach
  // past it, and is moved back in (as far as it fits).
  ui::Application* app = ui::App();
  if (app == nullptr || scale_ <= 1.0 || form_->HostDockSite() != nullptr) return pos;
  const ui::Rect area = app->GetDesktop().WorkArea();
  const QSize outer = size + QSize(kFrameWidth, kFrameHeight);
  pos.setX(std::max(area.left, std::min(pos.x(), area.left + area.width - outer.width())));
  pos.setY(std::max(area.top, std::min(pos.y(), area.top + area.height - outer.height())));
  return pos;
}

QPoint QtFormView::ModelPos(const QPoint& view, const QSize& modelSize) const {
  const QPoint shift = ViewPos(ui::Rect{0, 0, modelSize.width(), modelSize.height()});
  return view - shift;
}

void QtFormView::ApplyForm(ui::Prop what) {
  switch (what) {
    case ui::Prop::Text:
      window_->setWindowTitle(ToQt(form_->Text()));
      break;
    case ui::Prop::Enabled:
      window_->setEnabled(form_->Enabled());
      break;
    case ui::Prop::Visible:
      ApplyFormVisible();
      break;
    case ui::Prop::Color:
      if (!ui::IsSystemColor(form_->BackColor())) {
        QPalette palette = client_->palette();
        palette.setColor(QPalette::Window, ResolveColor(form_->BackColor(), palette,
                                                        palette.color(QPalette::Window)));
        client_->setPalette(palette);
        client_->setAutoFillBackground(true);
      } else {
        client_->setPalette(QApplication::palette(client_));
        client_->setAutoFillBackground(false);
      }
      break;
    case ui::Prop::Bounds:
      ApplyFormBounds();
      break;
    case ui::Prop::WindowState:
      ApplyFormVisible();
      break;
    case ui::Prop::Focus:
      ApplyFocus();
      break;
    default:
      break;
  }
}

void QtFormView::ApplyFormBounds() {
  if (form_->State() != ui::WindowState::Normal) return;
  const ui::Rect r = form_->Bounds();
  if (r.width <= 0 || r.height <= 0) return;
  const QSize size = ViewSize(r);
  window_->move(OnDesktop(ViewPos(r), size + extra_));
  if (form_->Sizeable()) {
    if (window_->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
      window_->setMinimumSize(0, 0);
      window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    window_->resize(size);
  } else if (Grower() != nullptr) {
    window_->setMinimumSize(size);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_->resize(size + extra_);
  } else {
    // A window whose border does not size keeps the size the model gives it: the user cannot
    // drag it larger into an empty frame.
    window_->setFixedSize(size);
  }
}

void QtFormView::ApplyBorder() {
  const Qt::WindowFlags fixed = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  Qt::WindowFlags flags;
  switch (form_->Border()) {
    case ui::BorderStyle::None:
      flags = Qt::Window | Qt::FramelessWindowHint;
      break;
    case ui::BorderStyle::Single:
      flags = Qt::Window | fixed | Qt::WindowMinimizeButtonHint;
      break;
    case ui::BorderStyle::Dialog:
      flags = Qt::Dialog | fixed;
      break;
    case ui::BorderStyle::ToolWindow:
      flags = Qt::Tool | fixed;
      break;
    case ui::BorderStyle::Sizeable:
      flags = Qt::Window;
      break;
    case ui::BorderStyle::SizeToolWin:
      flags = Qt::Tool;
      break;
  }
  // Changing the flags hides the window: only when they differ.
  if (window_->windowFlags() != flags) window_->setWindowFlags(flags);
}

void QtFormView::KeepAboveMainWindow() {
  // The program's other windows belong to the main window: the window manager keeps them above
  // it, so a dialog shown without blocking cannot drop behind it when the main window is clicked.
  ui::Application* app = ui::App();
  ui::Form* main = app != nullptr ? app->MainForm() : nullptr;
  if (main == nullptr || main == form_.get() || form_->HostDockSite() != nullptr) return;
  auto* mainView = dynamic_cast<QtFormView*>(main->View());
  if (mainView == nullptr) return;
  window_->winId();  // the platform window exists from here on
  mainView->window_->winId();
  QWindow* own = window_->windowHandle();
  QWindow* parent = mainView->window_->windowHandle();
  if (own != nullptr && parent != nullptr && own->transientParent() != parent)
    own->setTransientParent(parent);
}

void QtFormView::ApplyFormVisible() {
  if (!form_->Visible()) {
    window_->hide();
    return;
  }
  const Qt::WindowModality modality = form_->Modal() ? Qt::ApplicationModal : Qt::NonModal;
  if (window_->windowModality() != modality) {
    window_->hide();
    window_->setWindowModality(modality);
  }
  ApplyBorder();
  KeepAboveMainWindow();
  switch (form_->State()) {
    case ui::WindowState::Minimized:
      window_->showMinimized();
      break;
    case ui::WindowState::Maximized:
      window_->showMaximized();
      break;
    case ui::WindowState::Normal:
      if (window_->isMinimized() || window_->isMaximized()) window_->showNormal();
      if (!window_->isVisible()) framePending_ = true;
      ApplyFormBounds();
      window_->show();
      break;
  }
  window_->raise();
}

void QtFormView::ApplyFocus() {
  if (!form_) return;
  if (userDepth_ > 0) {
    // Not while Qt is delivering the event that led here (a focus change inside a focus
    // change); once it is over.
    if (focusPending_) return;
    focusPending_ = true;
    QTimer::singleShot(0, this, [this] {
      focusPending_ = false;
      SyncScope sync(*this);
      ApplyFocus();
    });
    return;
  }
  const Binding* binding = Find(form_->ActiveControl());
  if (binding == nullptr) return;
  QWidget* target = binding->FocusTarget();
  if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
}

// ---- menu ----

void QtFormView::ScheduleMenuRebuild() {
  if (userDepth_ == 0) {
    SyncScope sync(*this);
    RebuildMenu();
    return;
  }
  // A menu command may change the menu; the QAction that is running must outlive it.
  if (menuPending_) return;
  menuPending_ = true;
  QTimer::singleShot(0, this, [this] {
    menuPending_ = false;
    if (!form_) return;
    SyncScope sync(*this);
    RebuildMenu();
  });
}

void QtFormView::RebuildMenu() {
  menuActions_.clear();
  auto* bar = new QMenuBar;
  const std::function<void(QMenu*, ui::MenuItem*)> fill = [&](QMenu* menu, ui::MenuItem* item) {
    if (item->IsSeparator()) {
      QAction* separator = menu->addSeparator();
      separator->setVisible(item->Visible());
      menuActions_[item] = separator;
      return;
    }
    QAction* action;
    if (!item->Items().empty()) {
      QMenu* sub = menu->addMenu(ToQt(item->Caption()));
      for (ui::MenuItem* child : item->Items()) fill(sub, child);
      action = sub->menuAction();
    } else {
      action = menu->addAction(ToQt(item->Caption()));
      QObject::connect(action, &QAction::triggered, this, [this, item] { MenuClicked(item); });
    }
    action->setEnabled(item->Enabled());
    action->setVisible(item->Visible());
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    action->setStatusTip(TooltipOf(item->Hint()));
    if (!item->ShortCut().empty()) action->setShortcut(QKeySequence(ToQt(item->ShortCut())));
    menuActions_[item] = action;
  };
  bool any = false;
  for (ui::MenuItem* item : form_->MenuBar()) {
    any = true;
    QAction* action;
    if (!item->Items().empty()) {
      QMenu* menu = bar->addMenu(ToQt(item->Caption()));
      for (ui::MenuItem* child : item->Items()) fill(menu, child);
      action = menu->menuAction();
    } else {
      action = bar->addAction(ToQt(item->Caption()));
      QObject::connect(action, &QAction::triggered, this, [this, item] { MenuClicked(item); });
    }
    action->setEnabled(item->Enabled());
    action->setVisible(item->Visible());
    menuActions_[item] = action;
  }
  QMenuBar* old = menuBar_;
  menuBar_ = bar;
  layout_->setMenuBar(bar);
  bar->setVisible(any);
  if (old != nullptr) {
    old->hide();
    old->deleteLater();
  }
  ApplyFormBounds();
}

void QtFormView::ShowPopup(ui::Control& control) {
  ui::MenuItem* popup = control.PopupMenu();
  if (popup == nullptr) return;
  QMenu menu;
  for (ui::MenuItem* item : popup->Items()) {
    if (item->IsSeparator()) {
      menu.addSeparator()->setVisible(item->Visible());
      continue;
    }
    QAction* action = menu.addAction(ToQt(item->Caption()));
    action->setEnabled(item->Enabled());
    action->setVisible(item->Visible());
    QObject::connect(action, &QAction::triggered, this, [this, item] { MenuClicked(item); });
  }
  menu.exec(QCursor::pos());
}

}  // namespace qtui
