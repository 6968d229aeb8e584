#pragma once
// How well one colour reads on another. The program gives values fixed colours with a meaning
// (blue: edited, red: invalid); on a desktop whose palette is dark, or merely tinted, those pure
// colours can become unreadable. A view keeps the meaning (the hue) and moves the colour towards
// black or white until it reads on the background it is drawn on.

#include "ui/Types.h"

namespace ui {

// The least contrast at which normal-sized text counts as readable.
constexpr double kReadableContrast = 4.5;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white). System colours read as black.
double Luminance(Color c);
// Contrast of two colours, 1 (equal) to 21 (black on white); the order does not matter.
double ContrastRatio(Color a, Color b);
// `hue` itself when it reads on `background` with at least `least` contrast; otherwise the
// nearest mix of it with black (on a light background) or white (on a dark one) that does.
Color ReadableOn(Color hue, Color background, double least = kReadableContrast);

}  // namespace ui
