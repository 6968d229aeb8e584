#pragma once
// Texts and colours at the Qt edge. The core keeps Windows-1250 byte strings and the platform's
// 0x00BBGGRR colours; Qt wants QString and QColor.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <string>

#include "ui/Types.h"

class QStyle;

namespace qtui {

QString ToQt(const std::string& cp1250);
std::string FromQt(const QString& text);

// Multi-line texts: the core separates lines with CR LF, Qt with LF.
QString LinesToQt(const std::string& cp1250);
std::string LinesFromQt(const QString& text);

// A caption without its accelerator marks ("&File" -> "File", "&&" -> "&"), for widgets that
// would otherwise show the ampersand.
QString WithoutMnemonic(const QString& caption);

// The short part of a hint ("short|long" shows "short" as the tool tip).
QString TooltipOf(const std::string& hint);

// The face the windows are laid out for: a sans-serif face at 11 pixels (an 8-point face at 96
// pixels per inch). The model's positions and sizes are pixels of this face.
QFont ProgramFont();
// How much larger than the design face `actual` sets text (widths and heights of a sample in
// both languages, whichever grew more); never below 1, so a small face keeps the design's size.
double FontScale(const QFont& actual);

// The style that draws the boxes of check boxes and radio buttons `scale` times their usual size,
// so that they grow with the text beside them (one per scale, for the program's lifetime); null
// for a scale of about 1.
QStyle* BoxStyle(double scale);

// A model font colour as it is drawn on `background`. Black, the window-text colour and the
// default are the palette's own text colour (`text`); any other colour keeps its meaning but is
// darkened or lightened until it reads on the background (ui/Contrast.h).
QColor ReadableText(ui::Color color, const QPalette& palette, const QColor& text,
                    const QColor& background);

// A model colour as Qt sees it: system colours resolve through the given palette, clDefault
// gives `fallback`.
QColor ResolveColor(ui::Color color, const QPalette& palette, const QColor& fallback);

}  // namespace qtui
