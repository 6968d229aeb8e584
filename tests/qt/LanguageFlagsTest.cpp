// The language list draws each language's flag before its name.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <memory>
#include <set>
#include <vector>

#include "lang/BuiltinLanguages.h"
#include "lang/VQelLanguage.h"
#include "qt/QtFormView.h"
#include "qt/QtLoop.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace {

TEST(QtLanguageFlags, EachLanguageInTheListShowsItsFlag) {
  qtui::QtLoop loop;
  ui::Application app;
  auto* form = new ui::Form(&app, "FormOptions");
  form->SetBounds(0, 0, 300, 200);
  auto* combo = new ui::ComboBox(form, "ComboLanguage");
  combo->SetParent(form);
  combo->SetStyle(ui::ComboStyle::DropDownList);
  combo->SetBounds(8, 8, 200, 22);
  auto view = std::make_unique<qtui::QtFormView>(*form);
  lang::VQelLanguage language(nullptr);
  language.SetUserDefaultLanguageId(0x0405);
  language.SetStartupLanguages(lang::BuiltinLanguageTexts());
  language.Loaded();
  language.SetLangCombo(combo);

  ASSERT_EQ(combo->Items().size(), 2u);
  ASSERT_EQ(combo->ItemImages().size(), 2u);
  auto* box = qobject_cast<QComboBox*>(view->WidgetOf(*combo));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(box->itemIcon(i).isNull()) << i;
    const QImage flag = box->itemIcon(i).pixmap(QSize(16, 16), 1.0).toImage();
    // The flags are not blank: the Czech one is white over red, the British one mostly blue.
    EXPECT_GT(qAlpha(flag.pixel(8, 8)), 0) << i;
  }
  const QImage czech = box->itemIcon(0).pixmap(QSize(16, 16), 1.0).toImage();
  EXPECT_GT(qRed(czech.pixel(14, 13)), 150);  // the red band at the bottom right
  EXPECT_LT(qGreen(czech.pixel(14, 13)), 100);
  // On screens that scale, the flag's pixels become blocks of its own colours, not a blur.
  const std::vector<uint32_t>& drawn = combo->ItemImages()[0].argb;
  const std::set<uint32_t> colours(drawn.begin(), drawn.end());
  for (const double factor : {1.25, 1.5, 2.0}) {
    const QImage big = box->itemIcon(0)
                           .pixmap(QSize(16, 16), factor)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(big.width(), static_cast<int>(16 * factor + 0.5)) << factor;
    int blurred = 0;
    for (int y = 0; y < big.height(); ++y)
      for (int x = 0; x < big.width(); ++x) {
        if (colours.count(big.pixel(x, y)) == 0) ++blurred;
      }
    EXPECT_EQ(blurred, 0) << "at " << factor;
  }
  language.SetLangCombo(nullptr);
  view.reset();
  delete form;
}

}  // namespace
