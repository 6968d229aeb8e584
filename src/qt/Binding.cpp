/*
 * Picks a binding kind for each model control from an ordered table, and holds what every kind
 * shares: showing the common properties, building palette and font from the model's colours, and
 * passing the kinds' calls through to the view's own state (its owners map, keyed set, Find, Act
 * and SelectionMoved). MakeBinding walks the table once per control, and the view then calls
 * Create, Connect and Apply on the binding it returns. The plumbing methods are thin forwards, so
 * the kinds reach the view's maps only through this base class.
 */
#include "qt/Binding.h"

#include "components/VQelTerminalView.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "qt/QtFormView.h"
#include "qt/QtText.h"
#include "ui/Controls.h"

namespace qtui {

namespace {

// One row of the table: a test on the control and its parent's binding, and the maker used when
// the test passes.
struct Kind {
  bool (*matches)(const ui::Control& control, const Binding* parent);
  std::unique_ptr<Binding> (*make)(QtFormView& view, ui::Control& control);
};

template <class T>
bool Is(const ui::Control& control, const Binding*) {
  return dynamic_cast<const T*>(&control) != nullptr;
}

bool IsPage(const ui::Control& control, const Binding* parent) {
  // A sheet is a tab page only when its parent's binding has a tab widget, which only a page
  // control's binding returns.
  return Is<ui::TabSheet>(control, parent) && parent != nullptr && parent->Tabs() != nullptr;
}

// Tried in order, the first that matches binds: a kind before the kinds it derives from.
const Kind kKinds[] = {
    {IsPage, BindTabSheet},
    {Is<ui::TabSheet>, BindContainer},  // a sheet anywhere but on a page control
    {Is<ui::PageControl>, BindPageControl},
    {Is<ui::Memo>, BindMemo},
    {Is<ui::Edit>, BindEdit},
    {Is<ui::ComboBox>, BindComboBox},
    {Is<ui::CheckBox>, BindCheckBox},
    {Is<ui::RadioButton>, BindRadioButton},
    {Is<ui::RadioGroup>, BindRadioGroup},
    {Is<ui::GroupBox>, BindGroupBox},
    {Is<ui::Panel>, BindPanel},
    {Is<ui::Button>, BindButton},
    {Is<ui::Shape>, BindShape},
    {Is<ui::Gauge>, BindGauge},
    {Is<ui::Label>, BindLabel},
    {Is<TerminalLines>, BindTerminalLines},
};

}  // namespace

std::unique_ptr<Binding> MakeBinding(QtFormView& view, ui::Control& control,
                                     const Binding* parent) {
  // The first row that matches wins; a control that no row matches is shown as a plain container.
  for (const Kind& kind : kKinds) {
    if (kind.matches(control, parent)) return kind.make(view, control);
  }
  return BindContainer(view, control);
}

void Binding::Apply(ui::Prop what) {
  const ui::Control& c = control_;
  QWidget* w = widget_;
  switch (what) {
    case ui::Prop::Hint:
      // With ShowHint off, the tooltip is set empty, which clears any hint shown before.
      w->setToolTip(c.ShowHint() ? TooltipOf(c.Hint()) : QString());
      break;
    case ui::Prop::Enabled:
      w->setEnabled(c.Enabled());
      break;
    case ui::Prop::Visible:
      w->setVisible(c.Visible());
      break;
    case ui::Prop::FontColor:
    case ui::Prop::Color:
      ApplyColors();
      break;
    case ui::Prop::Bounds:
      // The view works out the widget's rectangle from the model's bounds.
      w->setGeometry(view_.Placed(c));
      break;
    default:
      break;
  }
}

void Binding::ApplyPalette(bool field) {
  const ui::Control& c = control_;
  QWidget* w = widget_;
  const QPalette defaults = QApplication::palette(w);
  QPalette palette = defaults;
  // Only a colour of its own is painted behind a control that is not a field; otherwise it shows
  // what it sits on.
  const bool fill = !field && c.BackColor() != ui::clBtnFace && c.BackColor() != ui::clDefault;
  const QPalette::ColorRole backRole = field ? QPalette::Base : QPalette::Window;
  const QColor back = field || fill
                          ? ResolveColor(c.BackColor(), defaults, defaults.color(backRole))
                          : defaults.color(backRole);
  // The text colour is worked out against the back colour chosen above, so that colour has to come
  // first.
  const QColor text = ReadableText(
      c.FontColor(), defaults, defaults.color(field ? QPalette::Text : QPalette::WindowText), back);
  // Disabled widgets keep the style's greyed look.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::ButtonText, text);
    // Without a colour of its own, a non-field leaves the back role at the default palette's
    // value.
    if (field || fill) palette.setColor(group, backRole, back);
  }
  w->setPalette(palette);
  // A field keeps its auto-fill setting as it is, while a non-field turns filling off again once
  // its colour goes back to clBtnFace or clDefault.
  if (!field) w->setAutoFillBackground(fill);
  QFont font = w->font();
  // The font is set only when the bold flag actually differs, which spares a font change on every
  // reapply.
  if (font.bold() != c.FontBold()) {
    font.setBold(c.FontBold());
    w->setFont(font);
  }
  if (c.FontScale() != 100) {
    // Measured from the program's font, so that applying it again does not grow it further.
    const qreal size = QApplication::font(w).pointSizeF() * c.FontScale() / 100.0;
    // For example, a 10 pt program font with FontScale 150 gives 15 pt; applying it again still
    // computes 15, which equals the current size, so nothing is set.
    if (size > 0 && font.pointSizeF() != size) {
      font.setPointSizeF(size);
      w->setFont(font);
    }
  }
  if (c.FontFixedPitch() && !font.fixedPitch()) {
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    w->setFont(font);
  }
}

QString Binding::Caption() const {
  return view_.ShownCaption(control_);
}

bool Binding::Keyed() const {
  // True when the view's keyed set holds this control.
  return view_.keyed_.count(&control_) != 0;
}

void Binding::Select(QLineEdit& edit, int start, int length) {
  // A length of 0 or less places a caret at start instead of selecting.
  if (length > 0)
    edit.setSelection(start, length);
  else
    edit.setCursorPosition(start);
}

void Binding::Watch(QWidget* input) {
  view_.WatchInput(input, &control_);
}

void Binding::Unwatch(const QObject* input) {
  // After this the object has no owner, so the view's Act, key and focus handling find nothing for
  // it and ignore what it reports.
  view_.owners_.erase(input);
}

bool Binding::Watched(const QObject* input) const {
  return view_.owners_.count(input) > 0;
}

Binding* Binding::BindingOf(const ui::Control* control) const {
  return view_.Find(control);
}

// Static, so that connected lambdas holding only a view pointer can call it.
ui::Control* Binding::OwnerOf(const QtFormView* view, const QObject* widget) {
  auto it = view->owners_.find(widget);
  return it == view->owners_.end() ? nullptr : it->second;
}

void Binding::Drop(QWidget* widget) {
  view_.DropWidget(widget);
}

void Binding::Act(QtFormView* view, QObject* source,
                  const std::function<void(ui::Control&)>& action) {
  view->Act(source, action);
}

void Binding::SelectionMoved(QtFormView* view, QObject* source) {
  view->SelectionMoved(source);
}

}  // namespace qtui
