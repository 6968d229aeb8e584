#include "qt/QtDesktop.h"

#include <QApplication>

#include "qt/QtFormView.h"
#include "qt/QtLoop.h"
#include "qt/QtText.h"
#include "ui/Form.h"

namespace qtui {

void SetUpDesktopApplication() {
  // The model closes windows; Qt must not end the program on its own.
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop's own face and size: the views scale the windows to it (FontScale).
}

QPalette DarkPalette() {
  const QColor window(53, 53, 53);
  const QColor base(35, 35, 35);
  const QColor text(230, 230, 230);
  const QColor disabled(127, 127, 127);
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, disabled);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Light, QColor(80, 80, 80));
  p.setColor(QPalette::Midlight, QColor(66, 66, 66));
  p.setColor(QPalette::Mid, QColor(40, 40, 40));
  p.setColor(QPalette::Dark, QColor(25, 25, 25));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(120, 170, 255));
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
    p.setColor(QPalette::Disabled, role, disabled);
  return p;
}

DesktopViews::DesktopViews(ui::Application& app) : app_(app) {
  app_.GetDesktop().SetWorkArea(ScreenWorkArea());
  // The main window first; the others when they are first shown, which keeps their widgets out
  // of the start-up.
  ui::Form* main = app_.MainForm();
  if (main == nullptr && !app_.Forms().empty()) main = app_.Forms().front();
  if (main != nullptr) views_.push_back(std::make_unique<QtFormView>(*main));
  for (ui::Form* form : app_.Forms())
    if (form != main && form->Visible()) Of(*form);
  // Only the application's own windows: a window docked into another (the terminal) is shown by
  // the view of the window it belongs to, floating or docked.
  app_.OnFormNeedsView = [this](ui::Form& form) {
    if (form.Owner() == &app_) Of(form);
  };
}

DesktopViews::~DesktopViews() {
  app_.OnFormNeedsView = nullptr;
}

QtFormView& DesktopViews::Of(ui::Form& form) {
  for (const auto& view : views_)
    if (view->GetForm() == &form) return *view;
  views_.push_back(std::make_unique<QtFormView>(form));
  return *views_.back();
}

}  // namespace qtui
