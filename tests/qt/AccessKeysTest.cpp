// Alt and a label's letter puts the caret into the field the label names; the button's letter
// presses it. The letters are the ones the window gave them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "qt/QtFormView.h"
#include "qt/QtLoop.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace {

TEST(QtAccessKeys, ALabelsKeyLeadsIntoItsFieldAndAButtonsKeyPressesIt) {
  qtui::QtLoop loop;
  ui::Application app;
  auto* form = new ui::Form(&app, "FormKeys");
  form->SetBounds(0, 0, 400, 200);
  auto* label = new ui::Label(form, "LabelName");
  label->SetParent(form);
  label->SetBounds(8, 12, 100, 16);
  label->SetText("Station name");
  auto* edit = new ui::Edit(form, "EditName");
  edit->SetParent(form);
  edit->SetBounds(112, 8, 200, 21);
  auto* button = new ui::Button(form, "BtnStore");
  button->SetParent(form);
  button->SetBounds(8, 40, 90, 26);
  button->SetText("Store");
  int clicks = 0;
  button->OnClick = [&](ui::Control&) { ++clicks; };
  auto view = std::make_unique<qtui::QtFormView>(*form);
  form->Show();
  QWidget* window = view->Window();
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));

  auto* shownLabel = qobject_cast<QLabel*>(view->WidgetOf(*label));
  auto* shownButton = qobject_cast<QPushButton*>(view->WidgetOf(*button));
  ASSERT_NE(shownLabel, nullptr);
  ASSERT_NE(shownButton, nullptr);
  EXPECT_EQ(shownLabel->text(), QStringLiteral("&Station name"));
  EXPECT_EQ(shownLabel->buddy(), view->WidgetOf(*edit));
  // "Store" starts with the label's letter: the button takes its next free one.
  EXPECT_EQ(shownButton->text(), QStringLiteral("S&tore"));
  EXPECT_EQ(button->Text(), "Store") << "the model's caption stays as it is";

  QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(view->WidgetOf(*edit)->hasFocus());
  EXPECT_EQ(form->ActiveControl(), edit);
  QTest::keyClick(window, Qt::Key_T, Qt::AltModifier);
  // The button shows itself pressed for a moment before it clicks.
  for (int i = 0; i < 50 && clicks == 0; ++i) QTest::qWait(20);
  EXPECT_EQ(clicks, 1);
  // A caption that changes gets its letter anew.
  button->SetText("Disconnect");
  QCoreApplication::processEvents();
  EXPECT_EQ(shownButton->text(), QStringLiteral("&Disconnect"));

  view.reset();
  delete form;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
