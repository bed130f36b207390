// The colour scheme: one night palette for every widget of the process, the
// colours of what the layer paints itself, pictures recoloured for the
// night, and the style with its scroll bar thumb.
#include "platform/qt/theme.h"

#include <QApplication>
#include <QWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/colour_scheme.h"

namespace {
ColourScheme scheme = ColourScheme::Day;

// Night grounds from darkest to lightest, and the colours on them. Text
// (#E0E0E0) has 13:1 on the base, 10:1 on the window and 9.6:1 on buttons;
// dimmed text still 4.7:1 on buttons; white on the highlight 6.8:1. The
// base is the page's own night colour.
constexpr QRgb kNightBase = 0x1A1A1A;      // lists, edits, dialogs' client areas, menus
constexpr QRgb kNightWindow = 0x2B2B2B;    // message boxes
constexpr QRgb kNightButton = 0x333333;    // buttons, the bars, scroll bar tracks, tooltips
constexpr QRgb kNightText = 0xE0E0E0;
constexpr QRgb kNightDimText = 0x9E9E9E;   // disabled
constexpr QRgb kNightHighlight = 0x2F5A9E;  // selections, caption strips
constexpr QRgb kNightHighlightedText = 0xFFFFFF;
constexpr QRgb kNightLink = 0x8AB4F8;

// A scroll bar thumb stands out from its track by at least this much (the
// non-text contrast of accessibility guidelines is 3:1).
constexpr double kThumbContrast = 3.2;

bool HaveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QPalette NightPalette() {
  QPalette palette;
  const auto set = [&palette](QPalette::ColorRole role, QRgb colour) {
    palette.setColor(QPalette::All, role, QColor(colour));
  };
  set(QPalette::Window, kNightWindow);
  set(QPalette::WindowText, kNightText);
  set(QPalette::Base, kNightBase);
  set(QPalette::AlternateBase, kNightWindow);
  set(QPalette::Text, kNightText);
  set(QPalette::PlaceholderText, kNightDimText);
  set(QPalette::Button, kNightButton);
  set(QPalette::ButtonText, kNightText);
  set(QPalette::BrightText, kNightHighlightedText);
  set(QPalette::ToolTipBase, kNightButton);
  set(QPalette::ToolTipText, kNightText);
  set(QPalette::Light, 0x505050);
  set(QPalette::Midlight, 0x404040);
  set(QPalette::Mid, 0x5A5A5A);
  set(QPalette::Dark, 0x202020);
  set(QPalette::Shadow, 0x000000);
  set(QPalette::Highlight, kNightHighlight);
  set(QPalette::HighlightedText, kNightHighlightedText);
  set(QPalette::Link, kNightLink);
  set(QPalette::LinkVisited, kNightLink);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, QColor(kNightDimText));
  return palette;
}

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int Encoded(double linear) {
  const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return std::clamp(static_cast<int>(std::lround(c * 255)), 0, 255);
}

double Luminance(QRgb colour) {
  return 0.2126 * Linear(qRed(colour)) + 0.7152 * Linear(qGreen(colour)) +
         0.0722 * Linear(qBlue(colour));
}

// A pixel drawn for white, with the same hue and the same contrast against
// a ground of luminance `ground`, no lighter than `ceiling`.
QRgb NightPixel(QRgb pixel, double ground, double ceiling) {
  double r = Linear(qRed(pixel));
  double g = Linear(qGreen(pixel));
  double b = Linear(qBlue(pixel));
  const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double dayContrast = 1.05 / (luminance + 0.05);
  const double wanted = std::clamp(dayContrast * (ground + 0.05) - 0.05, ground, ceiling);
  if (wanted >= luminance) {  // towards white
    const double t = luminance >= 1 ? 0 : (wanted - luminance) / (1 - luminance);
    r += t * (1 - r);
    g += t * (1 - g);
    b += t * (1 - b);
  } else {  // towards black
    const double s = wanted / luminance;
    r *= s;
    g *= s;
    b *= s;
  }
  return qRgba(Encoded(r), Encoded(g), Encoded(b), qAlpha(pixel));
}

QColor Mix(const QColor& from, const QColor& to, double t) {
  const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                channel(from.blue(), to.blue()));
}

// The thumb: the track's colour moved towards the text until it stands out
// enough; a little further while it is pressed or under the pointer.
QColor ThumbColour(const QPalette& palette, bool active) {
  const QColor track = palette.color(QPalette::Button);
  const QColor ink = palette.color(QPalette::ButtonText);
  for (double t = 0.45; t < 1; t += 0.05)
    if (ContrastRatio(Mix(track, ink, t), track) >= kThumbContrast)
      return Mix(track, ink, std::min(1.0, t + (active ? 0.15 : 0)));
  return ink;
}

// The desktop's style with a flat track and a solid thumb; the scroll bar
// behaves as the style makes it behave.
class ReaderStyle : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ScrollBar) PaintTrackAndThumb(option, painter, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    // A message box's text can be selected and copied (an address to open
    // by hand, for one).
    if (hint == SH_MessageBox_TextInteractionFlags) return Qt::TextSelectableByMouse;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }

 private:
  void PaintTrackAndThumb(const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (bar == nullptr) return;
    const QRect track = subControlRect(CC_ScrollBar, option, SC_ScrollBarGroove, widget);
    const QRect thumb = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget);
    painter->fillRect(track, option->palette.color(QPalette::Button));
    if (!(option->state & State_Enabled) || thumb.isEmpty() || bar->minimum == bar->maximum) return;
    const bool active = (option->activeSubControls & SC_ScrollBarSlider) != 0 &&
                        (option->state & (State_Sunken | State_MouseOver)) != 0;
    const QRect inset = bar->orientation == Qt::Vertical ? thumb.adjusted(2, 1, -2, -1)
                                                         : thumb.adjusted(1, 2, -1, -2);
    painter->fillRect(inset, ThumbColour(option->palette, active));
  }
};

// The palettes of the day, as the desktop gave them.
struct DayPalettes {
  QPalette application;
  QPalette toolTips;
};

const DayPalettes& Day() {
  static const DayPalettes day{QApplication::palette(), QToolTip::palette()};
  return day;
}
}  // namespace

bool NightScheme() { return scheme == ColourScheme::Night; }

QColor SurfaceGround() { return NightScheme() ? QColor(kNightBase) : QColor(Qt::white); }

QColor SurfaceText() { return NightScheme() ? QColor(kNightText) : QColor(Qt::black); }

QImage ForScheme(const QImage& picture, const QColor& ground) {
  if (!NightScheme() || picture.isNull()) return picture;
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const double groundLuminance = Luminance(ground.rgb());
  const double ceiling = Luminance(kNightText);
  std::unordered_map<QRgb, QRgb> done;  // pictures have few colours
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      auto [at, added] = done.try_emplace(line[x]);
      if (added) at->second = NightPixel(line[x], groundLuminance, ceiling);
      line[x] = at->second;
    }
  }
  return image;
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double x = Luminance(a.rgb());
  const double y = Luminance(b.rgb());
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

void EnsureReaderStyle() {
  if (!HaveApplication() || dynamic_cast<ReaderStyle*>(QApplication::style()) != nullptr) return;
  QApplication::setStyle(new ReaderStyle);
}

void SetColourScheme(ColourScheme wanted) {
  if (!HaveApplication()) {
    scheme = wanted;
    return;
  }
  EnsureReaderStyle();
  const DayPalettes& day = Day();
  if (wanted == scheme) return;
  scheme = wanted;
  const bool night = NightScheme();
  QApplication::setPalette(night ? NightPalette() : day.application);
  QToolTip::setPalette(night ? NightPalette() : day.toolTips);
  // A widget with a style sheet took its colours when it was polished.
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->styleSheet().isEmpty()) continue;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
  }
}

COLORREF GetSysColor(int index) {
  const auto colour = [](const QColor& c) {
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
  };
  switch (index) {
    case COLOR_WINDOW: return colour(SurfaceGround());
    case COLOR_WINDOWTEXT: return colour(SurfaceText());
    default: return 0;
  }
}
