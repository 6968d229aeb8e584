#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double Linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint8_t Mix(uint8_t from, uint8_t to, double t) {
  return static_cast<uint8_t>(std::lround(from + (to - from) * t));
}

}  // namespace

double Luminance(Color c) {
  if (IsSystemColor(c)) c = clBlack;
  return 0.2126 * Linear(RedOf(c)) + 0.7152 * Linear(GreenOf(c)) + 0.0722 * Linear(BlueOf(c));
}

double ContrastRatio(Color a, Color b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color ReadableOn(Color hue, Color background, double least) {
  if (ContrastRatio(hue, background) >= least) return hue;
  // Black and white read equally well on a background of this luminance; each side of it, one
  // of them reaches at least 4.58.
  const uint8_t end = Luminance(background) > 0.179 ? 0 : 255;
  constexpr int kSteps = 64;
  Color mixed = hue;
  for (int step = 1; step <= kSteps; ++step) {
    const double t = static_cast<double>(step) / kSteps;
    mixed = RGB(Mix(RedOf(hue), end, t), Mix(GreenOf(hue), end, t), Mix(BlueOf(hue), end, t));
    if (ContrastRatio(mixed, background) >= least) break;
  }
  return mixed;
}

}  // namespace ui
