// What only shows: labels, panels, shapes, gauges, the terminal's history, plain containers.
#include "components/VQelTerminalView.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <algorithm>

#include "qt/Binding.h"
#include "qt/QtFormView.h"
#include "qt/QtHistoryView.h"
#include "qt/QtText.h"
#include "ui/Controls.h"

namespace qtui {

namespace {

// Fills the model's shape with a brush colour and a one-pixel black outline; only SetLook changes
// what it draws.
class ShapeWidget : public QWidget {
 public:
  using QWidget::QWidget;
  // Stores both values and calls update(), so the shape is repainted on the next paint event
  // rather than at once.
  void SetLook(QColor brush, ui::ShapeType type) {
    brush_ = brush;
    type_ = type;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Only shapes with curves are antialiased; rectangles and squares stay on whole pixels, which
    // keeps their one-pixel outline sharp.
    p.setRenderHint(QPainter::Antialiasing,
                    type_ != ui::ShapeType::Rectangle && type_ != ui::ShapeType::Square);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(brush_);
    // For example, a 100x50 widget gives a 99x49 rectangle whose outline falls on the last pixel
    // column and row, inside the widget.
    QRect r = rect().adjusted(0, 0, -1, -1);
    if (type_ == ui::ShapeType::Square || type_ == ui::ShapeType::RoundSquare ||
        type_ == ui::ShapeType::Circle) {
      // The square kinds use the shorter side, centred on the longer one: a 99x49 rectangle gives
      // side 49, left (99-49)/2 = 25, top 0.
      const int side = std::min(r.width(), r.height());
      r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    switch (type_) {
      case ui::ShapeType::Rectangle:
      case ui::ShapeType::Square:
        p.drawRect(r);
        break;
      case ui::ShapeType::RoundRect:
      case ui::ShapeType::RoundSquare: {
        // The corner radius is a quarter of the shorter side, e.g. 49/4 = 12 pixels.
        const int radius = std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radius, radius);
        break;
      }
      case ui::ShapeType::Ellipse:
      case ui::ShapeType::Circle:
        p.drawEllipse(r);
        break;
    }
  }

 private:
  // Until the first SetLook, the widget draws a white rectangle.
  QColor brush_ = Qt::white;
  ui::ShapeType type_ = ui::ShapeType::Rectangle;
};

// A caption without its mnemonic; a panel is a raised frame around it.
class LabelBinding : public Binding {
 public:
  // `panel` chooses between a plain left-aligned caption and a raised, centred panel; BindLabel
  // passes false and BindPanel passes true.
  LabelBinding(QtFormView& view, ui::Control& control, bool panel)
      : Binding(view, control), panel_(panel) {}

  void Apply(ui::Prop what) override {
    if (what == ui::Prop::Text)
      // A label shows its accelerator only when it leads into a field (its buddy).
      static_cast<QLabel*>(widget_)->setText(Keyed() ? Caption()
                                                     : WithoutMnemonic(ToQt(control_.Text())));
    else
      Binding::Apply(what);
  }

 protected:
  // Frame, alignment and wrapping are fixed here, once, when the widget is made: Apply changes
  // only the text and the base's properties, so a later height above 40 does not turn wrapping on.
  QWidget* Make(QWidget* container) override {
    auto* label = new QLabel(container);
    // With plain text, a caption that looks like markup is shown literally.
    label->setTextFormat(Qt::PlainText);
    if (panel_) {
      label->setFrameStyle(QFrame::Panel | QFrame::Raised);
      label->setAlignment(Qt::AlignCenter);
    } else {
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // A label given room for more than a line wraps its text.
    label->setWordWrap(control_.Height() > 40);
    return label;
  }

 private:
  // Set at construction and read only in Make.
  bool panel_;
};

class ShapeBinding : public Binding {
 public:
  using Binding::Binding;

  void Apply(ui::Prop what) override {
    // Prop::Other, like the base's colour properties, ends in ApplyColors, which passes the shape
    // its brush and type together.
    if (what == ui::Prop::Other)
      ApplyColors();
    else
      Binding::Apply(what);
  }

 protected:
  QWidget* Make(QWidget* container) override { return new ShapeWidget(container); }
  void ApplyColors() override {
    const auto& shape = static_cast<const ui::Shape&>(control_);
    // The model's brush colour is resolved against the application palette for this widget, with
    // white as the fallback.
    const QPalette defaults = QApplication::palette(widget_);
    static_cast<ShapeWidget*>(widget_)->SetLook(
        ResolveColor(shape.BrushColor(), defaults, Qt::white), shape.Type());
  }
};

class GaugeBinding : public Binding {
 public:
  using Binding::Binding;

  void Apply(ui::Prop what) override {
    // Range is the only property this kind handles itself; every other one goes to the base.
    if (what != ui::Prop::Range) return Binding::Apply(what);
    const auto& gauge = static_cast<const ui::Gauge&>(control_);
    auto* bar = static_cast<QProgressBar*>(widget_);
    // The maximum is at least 1, because a 0..0 range makes QProgressBar show a busy indicator:
    // MaxValue 0 gives a 0..1 range.
    const int max = std::max(1, gauge.MaxValue());
    bar->setRange(0, max);
    // The value is kept inside the range: with max 100, a progress of 150 shows 100 and -5 shows
    // 0.
    bar->setValue(std::clamp(gauge.Progress(), 0, max));
  }

 protected:
  QWidget* Make(QWidget* container) override {
    auto* bar = new QProgressBar(container);
    bar->setAlignment(Qt::AlignCenter);
    return bar;
  }
};

class TerminalLinesBinding : public Binding {
 public:
  using Binding::Binding;

  // Read-only, but it takes the focus, and its window may want the keys typed there.
  void Connect() override { Watch(widget_); }

  void Apply(ui::Prop what) override {
    // A change of items makes the history view follow this control's lines again.
    if (what == ui::Prop::Items)
      static_cast<QtHistoryView*>(widget_)->Follow(static_cast<TerminalLines&>(control_));
    else
      Binding::Apply(what);
  }

 protected:
  QWidget* Make(QWidget* container) override { return new QtHistoryView(container); }
};

// Any other control: a plain widget that holds its children.
class ContainerBinding : public Binding {
 public:
  using Binding::Binding;

 protected:
  QWidget* Make(QWidget* container) override { return new QWidget(container); }
};

}  // namespace

// These are the makers listed in the table in Binding.cpp; Label and Panel share LabelBinding and
// differ only in its panel flag.
std::unique_ptr<Binding> BindLabel(QtFormView& view, ui::Control& control) {
  return std::make_unique<LabelBinding>(view, control, false);
}

std::unique_ptr<Binding> BindPanel(QtFormView& view, ui::Control& control) {
  return std::make_unique<LabelBinding>(view, control, true);
}

std::unique_ptr<Binding> BindShape(QtFormView& view, ui::Control& control) {
  return std::make_unique<ShapeBinding>(view, control);
}

std::unique_ptr<Binding> BindGauge(QtFormView& view, ui::Control& control) {
  return std::make_unique<GaugeBinding>(view, control);
}

std::unique_ptr<Binding> BindTerminalLines(QtFormView& view, ui::Control& control) {
  return std::make_unique<TerminalLinesBinding>(view, control);
}

std::unique_ptr<Binding> BindContainer(QtFormView& view, ui::Control& control) {
  return std::make_unique<ContainerBinding>(view, control);
}

}  // namespace qtui
