// Colours that carry a meaning stay readable on any background, and keep their hue.

#include <gtest/gtest.h>

#include "ui/Contrast.h"

namespace {

TEST(Contrast, RatiosOfKnownPairs) {
  EXPECT_NEAR(ui::ContrastRatio(ui::clBlack, ui::clWhite), 21.0, 0.01);
  EXPECT_NEAR(ui::ContrastRatio(ui::clWhite, ui::clBlack), 21.0, 0.01);
  EXPECT_NEAR(ui::ContrastRatio(ui::clBlue, ui::clWhite), 8.59, 0.01);
  EXPECT_NEAR(ui::ContrastRatio(ui::clRed, ui::clWhite), 4.00, 0.01);
  EXPECT_NEAR(ui::ContrastRatio(ui::clGray, ui::clGray), 1.0, 1e-9);
}

TEST(Contrast, AMeaningfulColourIsMovedOnlyAsFarAsItMustToRead) {
  const struct {
    const char* what;
    ui::Color hue;
    ui::Color background;
    bool kept;  // readable as it is
  } cases[] = {
      {"blue on white", ui::clBlue, ui::clWhite, true},
      {"red on white", ui::clRed, ui::clWhite, false},
      {"red on light grey", ui::clRed, ui::RGB(239, 239, 239), false},
      {"blue on black", ui::clBlue, ui::clBlack, false},
      {"blue on dark grey", ui::clBlue, ui::RGB(45, 45, 45), false},
      {"red on dark grey", ui::clRed, ui::RGB(45, 45, 45), false},
      {"purple on dark blue-grey", ui::RGB(128, 0, 128), ui::RGB(35, 38, 41), false},
      {"red on black", ui::clRed, ui::clBlack, true},
  };
  for (const auto& c : cases) {
    const ui::Color shown = ui::ReadableOn(c.hue, c.background);
    const double ratio = ui::ContrastRatio(shown, c.background);
    EXPECT_GE(ratio, ui::kReadableContrast) << c.what;
    EXPECT_EQ(shown == c.hue, c.kept) << c.what;
    // The colour's own channel still leads: blue stays blue, red stays red.
    const int r = ui::RedOf(shown), g = ui::GreenOf(shown), b = ui::BlueOf(shown);
    EXPECT_TRUE(c.hue != ui::clBlue || (b > r && b > g)) << c.what;
    EXPECT_TRUE(c.hue != ui::clRed || (r > g && r > b)) << c.what;
    // Not darker or lighter than needed: one step less would not read.
    EXPECT_TRUE(c.kept || ratio < ui::kReadableContrast + 1.0) << c.what << ": " << ratio;
  }
}

}  // namespace
