/*
 * Converts text and colours between the core's forms and Qt's. Strings cross through UTF-8 on
 * their way to and from Windows-1250, with CR LF line ends, accelerator marks and the long part of
 * hints handled on the way. The program's font is measured against the design face to get a scale,
 * and a proxy style per scale enlarges check and radio boxes to match. Model colours become
 * QColor: system colours resolve through a palette, and font colours are adjusted to read on their
 * background.
 */
#include "qt/QtText.h"

#include "base/Cp1250.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <QProxyStyle>
#include <algorithm>
#include <cmath>
#include <map>

#include "ui/Contrast.h"

namespace qtui {

QString ToQt(const std::string& cp1250) {
  return QString::fromStdString(Cp1250ToUtf8(cp1250));
}

std::string FromQt(const QString& text) {
  return Utf8ToCp1250(text.toStdString());
}

QFont ProgramFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

double FontScale(const QFont& actual) {
  // Captions of both languages: the wide letters and the accents' height both count.
  static const QString sample = QStringLiteral(
      "Konfigura\u010Dn\u00ED n\u00E1stroj \u2013 P\u0158ij\u00EDmat SMS, Uv\u00E1d\u011Bt "
      "v\u0161e; Mention all inputs, Message when L->H, Phone number 0123456789");
  const QFontMetricsF want(actual);
  const QFontMetricsF design(ProgramFont());
  // Example: if `actual` sets the sample 1.25 times as wide and 1.1 times as high as the design
  // face, the scale is 1.25; a face smaller on both counts gives 1.0.
  const double wide = want.horizontalAdvance(sample) / design.horizontalAdvance(sample);
  const double high = want.height() / design.height();
  return std::max({1.0, wide, high});
}

namespace {

class ScaledBoxes : public QProxyStyle {
 public:
  explicit ScaledBoxes(double scale) : scale_(scale) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    // The wrapped style's own size is the base; only the box sizes and the gaps to their labels
    // grow, so a 13-pixel box at scale 1.3 becomes lround(16.9) = 17.
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing:
        return static_cast<int>(std::lround(size * scale_));
      default:
        return size;
    }
  }

 private:
  double scale_;
};

}  // namespace

QStyle* BoxStyle(double scale) {
  // Scales under 1.05 return null, so the caller keeps its usual style.
  if (scale < 1.05) return nullptr;
  // Kept as long as the application: widgets of windows being deleted later still draw with it,
  // and the application frees it at its end.
  static std::map<int, QPointer<QStyle>> styles;
  // Scales share a style by hundredths: 1.2 and 1.204 both map to key 120 and get the style built
  // for whichever came first. A QPointer turns null if its style is deleted, so a new one is made
  // then.
  QPointer<QStyle>& style = styles[static_cast<int>(std::lround(scale * 100))];
  if (style.isNull()) {
    style = new ScaledBoxes(scale);
    style->setParent(QCoreApplication::instance());
  }
  return style.data();
}

QColor ReadableText(ui::Color color, const QPalette& palette, const QColor& text,
                    const QColor& background) {
  if (color == ui::clBlack || color == ui::clWindowText || color == ui::clDefault) return text;
  // System colours resolve through the palette and skip the contrast adjustment.
  if (ui::IsSystemColor(color)) return ResolveColor(color, palette, text);
  // toRgb gives valid red, green and blue components even when the background is held in another
  // colour model.
  const QColor bg = background.toRgb();
  const ui::Color readable = ui::ReadableOn(
      color, ui::RGB(static_cast<uint8_t>(bg.red()), static_cast<uint8_t>(bg.green()),
                     static_cast<uint8_t>(bg.blue())));
  return QColor(ui::RedOf(readable), ui::GreenOf(readable), ui::BlueOf(readable));
}

QString LinesToQt(const std::string& cp1250) {
  QString text = ToQt(cp1250);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string LinesFromQt(const QString& text) {
  QString copy = text;
  // Existing CR LF pairs are first reduced to LF, so "a\r\nb\nc" becomes "a\r\nb\r\nc" rather than
  // gaining a doubled CR.
  copy.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  copy.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return FromQt(copy);
}

QString WithoutMnemonic(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // A lone '&' is dropped, a trailing one included; "&&" gives one '&' and skips its second
    // half, so "A&&&B" becomes "A&B".
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

QString TooltipOf(const std::string& hint) {
  // Only text before the first bar counts, so "|long" gives an empty tool tip and a hint with no
  // bar is used whole.
  const size_t bar = hint.find('|');
  return ToQt(bar == std::string::npos ? hint : hint.substr(0, bar));
}

QColor ResolveColor(ui::Color color, const QPalette& palette, const QColor& fallback) {
  // clDefault is tested first, so it never reaches the system-colour lookup.
  if (color == ui::clDefault) return fallback;
  if (!ui::IsSystemColor(color)) {
    return QColor(ui::RedOf(color), ui::GreenOf(color), ui::BlueOf(color));
  }
  // The platform's system colour indices.
  switch (color & 0xFF) {
    case 5:  // window background
      return palette.color(QPalette::Base);
    case 8:  // window text
      return palette.color(QPalette::Text);
    case 13:  // highlight
      return palette.color(QPalette::Highlight);
    case 14:  // highlighted text
      return palette.color(QPalette::HighlightedText);
    case 15:  // button face
      return palette.color(QPalette::Button);
    case 16:  // button shadow
      return palette.color(QPalette::Dark);
    case 17:  // grey text
      return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:  // button text
      return palette.color(QPalette::ButtonText);
    case 20:  // button highlight
      return palette.color(QPalette::Light);
    default:
      return fallback;
  }
}

}  // namespace qtui
