// The colours that tell a value's state (edited blue, invalid red), the connection's and the
// memory figures' colours read on the desktop's palette, light or dark, and follow a change of it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "qt/QtDesktop.h"
#include "qt/QtFormView.h"
#include "qt/QtLoop.h"
#include "ui/Contrast.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace {

// Keeps only the red, green and blue channels, so the contrast is judged on the colour the
// widget's palette holds.
ui::Color ModelColour(const QColor& c) {
  return ui::RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                 static_cast<uint8_t>(c.blue()));
}

TEST(QtReadableColours, EveryColouredTextStateReadsOnLightAndDarkPalettes) {
  // Saved to be put back at the end, since setPalette changes the palette for the whole
  // application and any later test.
  const QPalette oldPalette = QApplication::palette();
  qtui::QtLoop loop;
  ui::Application app;
  auto* form = new ui::Form(&app, "FormColours");
  form->SetBounds(0, 0, 300, 200);
  auto* edit = new ui::Edit(form, "EditValue");
  auto* label = new ui::Label(form, "LabelComm");
  auto* check = new ui::CheckBox(form, "CheckBit");
  check->SetText("bit");
  for (ui::Control* c : std::vector<ui::Control*>{edit, label, check}) c->SetParent(form);
  auto view = std::make_unique<qtui::QtFormView>(*form);

  // The light case is the style's standard palette; the dark case is the program's own.
  const struct {
    const char* name;
    QPalette palette;
  } palettes[] = {{"light", QApplication::style()->standardPalette()},
                  {"dark", qtui::DarkPalette()}};
  const struct {
    const char* name;
    ui::Color colour;
  } states[] = {{"valid", ui::clBlack},
                {"edited", ui::clBlue},
                {"invalid", ui::clRed},
                {"connected", ui::RGB(128, 0, 128)}};
  for (const auto& p : palettes) {
    QApplication::setPalette(p.palette);  // after the view exists: it follows the change
    // Lets the palette change reach the widgets before their palettes are read below.
    QCoreApplication::processEvents();
    for (const auto& s : states) {
      for (ui::Control* c : std::vector<ui::Control*>{edit, label, check}) {
        c->SetFontColor(s.colour);
        QWidget* w = view->WidgetOf(*c);
        // A line edit draws its text on the Base role, while the label and check box draw on the
        // Window role, so each is checked against its own background.
        const bool field = c == edit;
        const QPalette shown = w->palette();
        const QColor text = shown.color(field ? QPalette::Text : QPalette::WindowText);
        const QColor back = shown.color(field ? QPalette::Base : QPalette::Window);
        const double ratio = ui::ContrastRatio(ModelColour(text), ModelColour(back));
        std::printf("%s palette, %s %s: %s on %s, %.2f:1\n", p.name, s.name, c->Name().c_str(),
                    qPrintable(text.name()), qPrintable(back.name()), ratio);
        EXPECT_GE(ratio, ui::kReadableContrast) << p.name << " " << s.name << " " << c->Name();
        // Black stands for the valid state, and the palette's own text colour is expected in its
        // place.
        if (s.colour == ui::clBlack) {
          EXPECT_EQ(text, p.palette.color(field ? QPalette::Text : QPalette::WindowText))
              << p.name << " " << c->Name() << ": a valid value has the palette's text colour";
        }
      }
    }
  }
  QApplication::setPalette(oldPalette);
  // The view goes before the form, and deferred deletions run so pending widgets are destroyed
  // before the test returns.
  view.reset();
  delete form;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
