// The desktop's compare window and the history's context menu, as Qt shows them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/FormCompare.h"
#include "app/FormMain.h"
#include "app/Program.h"
#include "app/TestEnv.h"
#include "base/Cp1250.h"
#include "components/VQelTerminal.h"
#include "qt/QtFormView.h"
#include "qt/QtLoop.h"

namespace {

TEST(QtCompare, TheWindowListsTheDifferencesAndTheHistoryOffersItsMenu) {
  qtui::QtLoop loop;
  Program program(TestEnv());
  // Every form of the program gets a Qt view before Start, so the compare form that the timer
  // searches later already has its widgets.
  std::vector<std::unique_ptr<qtui::QtFormView>> views;
  for (ui::Form* form : program.App().Forms())
    views.push_back(std::make_unique<qtui::QtFormView>(*form));
  TFormMain& m = program.Main();
  program.Start();
  // Waits at most 500 rounds of up to 10 ms each, about five seconds, for startup to finish.
  for (int i = 0; i < 500 && !m.startedUp; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(m.startedUp);
  // What a finished read leaves: the window's values taken as the unit's, then a change.
  m.unitValues = BoundValues(m);
  m.MenuCompareUnit->SetEnabled(true);
  m.EditStationName->UserReplace("Vrt");

  QString shown;
  bool grabbed = false;
  // The timer is armed before the menu click so it can read the memo and press Close while the
  // compare window is up; the checks after the click need `shown` filled by then.
  QTimer::singleShot(300, [&] {
    TFormCompare& compare = program.FormCompare();
    qtui::QtFormView* view = nullptr;
    for (auto& v : views)
      if (v->WidgetOf(*compare.MemoCompare) != nullptr) view = v.get();
    if (view != nullptr) {
      QWidget* memo = view->WidgetOf(*compare.MemoCompare);
      // Both text edit kinds are tried, since the memo may be shown as either.
      if (auto* plain = qobject_cast<QPlainTextEdit*>(memo)) shown = plain->toPlainText();
      if (auto* rich = qobject_cast<QTextEdit*>(memo)) shown = rich->toPlainText();
      if (const char* out = std::getenv("KX2_SCREENSHOT"))
        grabbed = memo->window()->grab().save(QString::fromUtf8(out));
    }
    compare.BtnClose->UserClick();
  });
  m.MenuCompareUnit->UserClick();
  // In the technician's words: the caption and the text, no control name.
  EXPECT_TRUE(shown.contains(QStringLiteral("-> \"Vrt\""))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("EditStationName"))) << shown.toStdString();
  if (std::getenv("KX2_SCREENSHOT") != nullptr) {
    EXPECT_TRUE(grabbed);
  }

  TerminalLines* history = m.VQelTerminal1->RichEdit();
  QWidget* widget = nullptr;
  for (auto& v : views)
    if (QWidget* w = v->WidgetOf(*history)) widget = w;
  ASSERT_NE(widget, nullptr);
  // A custom policy means the view raises a request for its own menu instead of Qt's default one.
  EXPECT_EQ(widget->contextMenuPolicy(), Qt::CustomContextMenu);

  m.configSaved = true;
  m.Close();
  views.clear();
  // Runs the deferred deletions that clearing the views queued, before the test returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
