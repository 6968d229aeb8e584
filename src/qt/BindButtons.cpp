// Buttons, check boxes, radio buttons, and the boxes that group them.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "qt/Binding.h"
#include "qt/QtFormView.h"
#include "qt/QtText.h"
#include "ui/Controls.h"

namespace qtui {

namespace {

// Maps the model's check states to Qt's; Grayed shows as partially checked, and any state other
// than Checked or Grayed shows as unchecked.
Qt::CheckState QtCheckState(ui::CheckState state) {
  switch (state) {
    case ui::CheckState::Checked:
      return Qt::Checked;
    case ui::CheckState::Grayed:
      return Qt::PartiallyChecked;
    default:
      return Qt::Unchecked;
  }
}

// Shows a model control as a push button: a click reaches the model as UserClick through Act, and
// a caption change comes back through Apply.
class ButtonBinding : public Binding {
 public:
  using Binding::Binding;

  void Connect() override {
    auto* button = static_cast<QAbstractButton*>(widget_);
    Watch(button);
    // The lambda captures the view and the button as plain pointers rather than this, and the view
    // is the connection's context object, so Qt drops the connection when the view is destroyed.
    QtFormView* view = &view_;
    QObject::connect(button, &QAbstractButton::clicked, view,
                     [view, button] { Act(view, button, [](ui::Control& c) { c.UserClick(); }); });
  }

  // Only the text is handled here; every other property falls through to the base binding.
  void Apply(ui::Prop what) override {
    if (what == ui::Prop::Text)
      static_cast<QAbstractButton*>(widget_)->setText(Caption());
    else
      Binding::Apply(what);
  }

 protected:
  QWidget* Make(QWidget* container) override { return new QPushButton(container); }
};

// Reuses the button's click path: the model gets UserClick and works out the next state, which
// comes back as Prop::State.
class CheckBoxBinding : public ButtonBinding {
 public:
  using ButtonBinding::ButtonBinding;

  // The control must be a ui::CheckBox, since its state is read through a static cast.
  void Apply(ui::Prop what) override {
    if (what == ui::Prop::State)
      static_cast<QCheckBox*>(widget_)->setCheckState(
          QtCheckState(static_cast<const ui::CheckBox&>(control_).State()));
    else
      ButtonBinding::Apply(what);
  }

 protected:
  QWidget* Make(QWidget* container) override {
    auto* check = new QCheckBox(container);
    check->setTristate(true);  // to show the greyed state; the model does the cycling
    if (QStyle* boxes = BoxStyle(view_.Scale())) check->setStyle(boxes);
    return check;
  }
};

class RadioButtonBinding : public ButtonBinding {
 public:
  using ButtonBinding::ButtonBinding;

  // The control must be a ui::RadioButton; its Checked value is copied onto the widget as it is.
  void Apply(ui::Prop what) override {
    if (what == ui::Prop::State)
      static_cast<QRadioButton*>(widget_)->setChecked(
          static_cast<const ui::RadioButton&>(control_).Checked());
    else
      ButtonBinding::Apply(what);
  }

 protected:
  QWidget* Make(QWidget* container) override {
    auto* radio = new QRadioButton(container);
    radio->setAutoExclusive(false);  // the model unchecks the siblings
    if (QStyle* boxes = BoxStyle(view_.Scale())) radio->setStyle(boxes);
    return radio;
  }
};

// A plain group box whose title follows the model's text.
class GroupBoxBinding : public Binding {
 public:
  using Binding::Binding;

  void Apply(ui::Prop what) override {
    if (what == ui::Prop::Text)
      static_cast<QGroupBox*>(widget_)->setTitle(ToQt(control_.Text()));
    else
      Binding::Apply(what);
  }

 protected:
  QWidget* Make(QWidget* container) override { return new QGroupBox(container); }
};

// A group box of radio buttons, one for each of the model's items.
class RadioGroupBinding : public GroupBoxBinding {
 public:
  using GroupBoxBinding::GroupBoxBinding;

  // New items rebuild the radios and then mark the selected one, because the new radios start
  // unchecked; an index change only marks.
  void Apply(ui::Prop what) override {
    if (what == ui::Prop::Items) {
      RebuildRadios();
      ShowIndex();
    } else if (what == ui::Prop::ItemIndex) {
      ShowIndex();
    } else {
      GroupBoxBinding::Apply(what);
    }
  }

  // Focus goes to the radio of the selected item, with the index clamped into range: with 4
  // radios, a negative index focuses radio 0 and an index of 9 focuses radio 3. With no radios,
  // the box itself takes focus.
  QWidget* FocusTarget() const override {
    if (radios_.empty()) return widget_;
    const int last = static_cast<int>(radios_.size()) - 1;
    return radios_[std::clamp(Model().ItemIndex(), 0, last)];
  }

 protected:
  // The grid is created here so that RebuildRadios can get it back from the box's layout.
  QWidget* Make(QWidget* container) override {
    auto* group = new QGroupBox(container);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setSpacing(0);
    return group;
  }

 private:
  const ui::RadioGroup& Model() const { return static_cast<const ui::RadioGroup&>(control_); }

  // Checks only the radio at the model's index; an index outside the list leaves every radio
  // unchecked.
  void ShowIndex() {
    const int index = Model().ItemIndex();
    for (size_t i = 0; i < radios_.size(); ++i)
      radios_[i]->setChecked(static_cast<int>(i) == index);
  }

  // The old radios are released through Unwatch and Drop before the list is emptied and built
  // again from the model's items.
  void RebuildRadios() {
    auto* box = static_cast<QGroupBox*>(widget_);
    auto* grid = static_cast<QGridLayout*>(box->layout());
    for (QRadioButton* radio : radios_) {
      Unwatch(radio);
      Drop(radio);
    }
    radios_.clear();
    const std::vector<std::string>& items = Model().Items();
    const int count = static_cast<int>(items.size());
    const int columns = std::max(1, Model().Columns());
    // Rows are the item count divided by the columns, rounded up, with at least 1. For example, 5
    // items in 2 columns give 3 rows, so items 0 to 2 fill column 0 and items 3 and 4 fill column
    // 1.
    const int rows = std::max(1, (count + columns - 1) / columns);
    QtFormView* view = &view_;
    for (int i = 0; i < count; ++i) {
      auto* radio = new QRadioButton(ToQt(items[i]), box);
      // Auto-exclusion is off, so which radio is checked comes only from ShowIndex.
      radio->setAutoExclusive(false);
      if (QStyle* boxes = BoxStyle(view_.Scale())) radio->setStyle(boxes);
      grid->addWidget(radio, i % rows, i / rows);  // column by column, as the platform fills them
      Watch(radio);
      // Each click hands the model its own position i through UserSelect; the lambda captures the
      // view, the box and i, not the radio.
      QObject::connect(radio, &QAbstractButton::clicked, view, [view, box, i] {
        Act(view, box, [i](ui::Control& c) { static_cast<ui::RadioGroup&>(c).UserSelect(i); });
      });
      radios_.push_back(radio);
    }
  }

  std::vector<QRadioButton*> radios_;
};

}  // namespace

// Each factory wraps the control in a new binding of its kind; the control's real type must match
// the type that binding casts it to.
std::unique_ptr<Binding> BindButton(QtFormView& view, ui::Control& control) {
  return std::make_unique<ButtonBinding>(view, control);
}

std::unique_ptr<Binding> BindCheckBox(QtFormView& view, ui::Control& control) {
  return std::make_unique<CheckBoxBinding>(view, control);
}

std::unique_ptr<Binding> BindRadioButton(QtFormView& view, ui::Control& control) {
  return std::make_unique<RadioButtonBinding>(view, control);
}

std::unique_ptr<Binding> BindGroupBox(QtFormView& view, ui::Control& control) {
  return std::make_unique<GroupBoxBinding>(view, control);
}

std::unique_ptr<Binding> BindRadioGroup(QtFormView& view, ui::Control& control) {
  return std::make_unique<RadioGroupBinding>(view, control);
}

}  // namespace qtui
