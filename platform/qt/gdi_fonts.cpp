// Fonts: LOGFONTW to QFont, metrics, extents, and the per-glyph caches.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/gdi_font.h"
#include "platform/qt/strings.h"

namespace gdi {

namespace {
// A height of 0 means 16 pixels, and any height is capped at 1000 pixels.
constexpr int kDefaultPixelSize = 16;
constexpr int kLargestPixelSize = 1000;

// The face of an empty face name: the first installed Hebrew face we know,
// asked for by name (a desktop may have 1,500 families; only the font
// chooser lists them).
QString DefaultFamily() {
  // Worked out once per process. If none of the listed families is installed, the system's general
  // font family is used.
  static const QString family = [] {
    for (const char* name : {"Ezra SIL", "David CLM", "Frank Ruehl CLM"}) {
      const QString candidate = QString::fromLatin1(name);
      if (QFontDatabase::hasFamily(candidate)) return candidate;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return family;
}

// The name ends at the first zero or at the end of the array, whichever comes first, so an
// unterminated name is still read within bounds.
QString FaceName(const LOGFONTW& description) {
  const WCHAR* name = description.lfFaceName;
  const auto* end = std::find(name, name + std::size(description.lfFaceName), u'\0');
  return QString::fromUtf16(name, end - name);
}

int PixelSize(LONG height) {
  if (height == 0) return kDefaultPixelSize;
  // The sign is ignored and the magnitude becomes the pixel size: -12 and 12 both give 12, and
  // -5000 gives 1000. llabs on long long keeps the most negative LONG from overflowing.
  return static_cast<int>(std::min<long long>(std::llabs(height), kLargestPixelSize));
}

LOGFONTW Terminated(LOGFONTW description) {
  // The last element is forced to zero, so Description() always returns a terminated face name.
  description.lfFaceName[std::size(description.lfFaceName) - 1] = u'\0';
  return description;
}

QFont MakeQFont(const LOGFONTW& description) {
  const QString face = FaceName(description);
  QFont font(face.isEmpty() ? DefaultFamily() : face);
  font.setPixelSize(PixelSize(description.lfHeight));
  // A weight of 0 means normal. Other weights are clamped to 1..1000 and handed to Qt unchanged.
  const LONG weight = description.lfWeight == 0 ? FW_NORMAL : description.lfWeight;
  font.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(weight, 1, 1000)));
  font.setUnderline(description.lfUnderline != 0);
  // Text is placed glyph by glyph at whole-pixel advances, as measured.
  font.setKerning(false);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Renders one glyph at `ratio` and keeps the alpha of its ink.
void RenderGlyph(const QRawFont& face, std::uint32_t glyph, qreal ratio, GlyphMask& mask) {
  const QRectF box = face.boundingRect(glyph);
  // A glyph with an empty box, such as a space, leaves the mask at width 0, which callers read as
  // no ink.
  if (box.isEmpty()) return;
  // The padding grows with the device size: a 16-pixel face at ratio 2 gets 2 + ceil(2) = 4 pixels
  // on each side.
  const int pad = 2 + qCeil(face.pixelSize() * ratio / 16);  // room for hinting and emboldening
  // The box in logical units is scaled to device pixels, rounded outward, then padded.
  const QRect area = QRectF(box.topLeft() * ratio, box.bottomRight() * ratio)
                         .toAlignedRect()
                         .adjusted(-pad, -pad, pad, pad);
  QImage canvas(area.size(), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    // The painter is scoped so it finishes before the pixels are read.
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-area.left(), -area.top());
    painter.scale(ratio, ratio);
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes({glyph});
    // The glyph's origin is the pen at the baseline. After the translate, that origin sits at
    // (-area.left, -area.top) on the canvas, which is why the mask's offsets are measured from
    // area.
    run.setPositions({QPointF(0, 0)});
    painter.setPen(Qt::black);
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
  // Trim to the ink.
  int left = canvas.width(), right = -1, top = canvas.height(), bottom = -1;
  // Finds the smallest rectangle of nonzero alpha. The start values (canvas size and -1) leave
  // right at -1 when no pixel is inked.
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return;
  // Canvas offsets are turned into offsets from the pen by adding area's top-left corner.
  mask.left = area.left() + left;
  mask.top = area.top() + top;
  mask.width = right - left + 1;
  mask.height = bottom - top + 1;
  // The size is computed in size_t, so a large mask does not overflow int.
  mask.coverage.resize(static_cast<std::size_t>(mask.width) * mask.height);
  for (int y = 0; y < mask.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(top + y));
    for (int x = 0; x < mask.width; ++x)
      mask.coverage[static_cast<std::size_t>(y) * mask.width + x] =
          static_cast<std::uint8_t>(qAlpha(line[left + x]));
  }
}

// Glyph 0 stands for "no glyph here", and FindGlyph treats it that way.
std::uint32_t GlyphIndex(const QRawFont& face, char32_t codePoint) {
  const QString text = QString::fromUcs4(&codePoint, 1);
  const QList<quint32> glyphs = face.glyphIndexesForString(text);
  return glyphs.isEmpty() ? 0 : glyphs.first();
}
// The description and metrics an enumeration reports for a family.
struct FamilyReport {
  LOGFONTW description{};
  TEXTMETRICW metrics{};
  DWORD type = RASTER_FONTTYPE;
};

// Only the name, a normal weight, the character set and the type are filled in; the other fields
// stay zero. A long name is cut at the array length minus one, so it stays terminated.
FamilyReport ReportOf(const QString& family) {
  FamilyReport report;
  const std::u16string name = family.toStdU16String();
  const std::size_t length =
      std::min(name.size(), std::size(report.description.lfFaceName) - 1);
  std::copy_n(name.begin(), length, report.description.lfFaceName);
  report.description.lfWeight = FW_NORMAL;
  report.description.lfCharSet = CharSetOf(family);
  report.metrics.tmWeight = FW_NORMAL;
  report.metrics.tmCharSet = report.description.lfCharSet;
  // Scalable families are reported as TrueType, all others as raster.
  if (QFontDatabase::isScalable(family)) report.type = TRUETYPE_FONTTYPE;
  return report;
}
}  // namespace

BYTE CharSetOf(const QString& family) {
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
  return systems.contains(QFontDatabase::Hebrew) ? HEBREW_CHARSET : ANSI_CHARSET;
}

bool IsCombiningMark(char32_t codePoint) {
  const QChar::Category category = QChar::category(codePoint);
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// Needs *index < count. A high surrogate followed by a low one is combined: D83D DE00 gives
// 0x1F600 and moves *index by 2. A lone surrogate is returned as it is.
char32_t NextCodePoint(const char16_t* text, int count, int* index) {
  const char16_t unit = text[(*index)++];
  if (QChar::isHighSurrogate(unit) && *index < count && QChar::isLowSurrogate(text[*index]))
    return QChar::surrogateToUcs4(unit, text[(*index)++]);
  return unit;
}

// Ascent and height are each rounded from Qt's metrics, and the descent is their difference, so
// ascent + descent always equals the height. Internal leading is the height minus the requested
// pixel size, never below zero. The character set comes from the family Qt actually matched.
Font::Font(const LOGFONTW& description, bool isStock)
    : Object(ObjectKind::Font, isStock),
      description_(Terminated(description)),
      qfont_(MakeQFont(description_)) {
  const QFontMetricsF metrics(qfont_);
  metrics_.tmAscent = qRound(metrics.ascent());
  metrics_.tmHeight = qRound(metrics.ascent() + metrics.descent());
  metrics_.tmDescent = metrics_.tmHeight - metrics_.tmAscent;
  metrics_.tmInternalLeading = std::max(0, metrics_.tmHeight - qfont_.pixelSize());
  metrics_.tmExternalLeading = std::max(0, qRound(metrics.leading()));
  metrics_.tmAveCharWidth = qRound(metrics.averageCharWidth());
  metrics_.tmMaxCharWidth = qCeil(metrics.maxWidth());
  metrics_.tmWeight = qfont_.weight();
  metrics_.tmCharSet = CharSetOf(QFontInfo(qfont_).family());
  underlinePosition_ = metrics.underlinePos();
  underlineThickness_ = std::max<qreal>(1, metrics.lineWidth());
  // faces_[0] is always the font's own face. FindGlyph appends fallback faces after it.
  faces_.push_back(QRawFont::fromFont(qfont_));
}

void Font::Resolve(char32_t codePoint, CodePointInfo& info) {
  // The entry is marked ready first, so every code point, invisible ones included, is resolved
  // only once.
  info.ready = true;
  // C0 controls and DEL have no glyph and no advance. Combining marks get a glyph but keep an
  // advance of 0.
  info.invisible = codePoint < 0x20 || codePoint == 0x7F;
  if (info.invisible) return;
  info.mark = IsCombiningMark(codePoint);
  FindGlyph(codePoint, info);
  if (info.mark) return;
  const QList<QPointF> advances = faces_[info.face].advancesForGlyphIndexes({info.glyph});
  // Advances are rounded to whole logical pixels, matching the whole-pixel layout set up in
  // MakeQFont.
  info.advance = advances.isEmpty() ? 0 : qRound(advances.first().x());
}

// The font's own glyph, else the one Qt's font fallback picks for the code
// point, else the font's missing-glyph box.
void Font::FindGlyph(char32_t codePoint, CodePointInfo& info) {
  info.face = 0;
  info.glyph = GlyphIndex(faces_[0], codePoint);
  if (info.glyph != 0) return;
  // Laying out the lone code point lets Qt's fallback choose a face. The first run whose face has
  // a glyph for it wins.
  QTextLayout layout(QString::fromUcs4(&codePoint, 1), qfont_);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont face = run.rawFont();
    const std::uint32_t glyph = GlyphIndex(face, codePoint);
    if (glyph == 0) continue;
    auto known = std::find(faces_.begin(), faces_.end(), face);
    // The face index is stored in a byte, so there are at most 255 faces. A new face found when
    // the list is full leaves glyph 0 of the font's own face, its missing-glyph box.
    if (known == faces_.end() && faces_.size() < 255) known = faces_.insert(faces_.end(), face);
    if (known == faces_.end()) return;
    info.face = static_cast<std::uint8_t>(known - faces_.begin());
    info.glyph = glyph;
    return;
  }
}

// Caches are matched by exact ratio, and a new ratio adds a cache that lives as long as the font.
// Each cache sits in its own unique_ptr, so lastCache_ stays valid when the vector grows.
Font::MaskCache& Font::FindMasks(qreal ratio) {
  auto found = std::find_if(caches_.begin(), caches_.end(),
                            [ratio](const auto& cache) { return cache->ratio == ratio; });
  if (found == caches_.end()) {
    caches_.push_back(std::make_unique<MaskCache>());
    caches_.back()->ratio = ratio;
    found = caches_.end() - 1;
  }
  lastCache_ = found->get();
  return *lastCache_;
}

void Font::Render(char32_t codePoint, qreal ratio, GlyphMask& mask) {
  // The mask is marked ready before rendering, so an empty render is not retried. Invisible code
  // points keep an empty mask.
  mask.ready = true;
  const CodePointInfo& info = Info(codePoint);
  if (!info.invisible) RenderGlyph(faces_[info.face], info.glyph, ratio, mask);
}

}  // namespace gdi

using gdi::ToContext;

namespace {
// The system's families under their plain names, each once: Qt names a
// family that two foundries supply "C059 [urw]" and "C059 [UKWN]", and a
// font made with the plain name takes either.
QStringList PlainFamilies() {
  // Only a trailing " [...]" suffix is stripped, and open > 0 leaves a name that starts with " ["
  // whole. Families are kept in first-seen order.
  QStringList plain;
  for (const QString& name : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(name)) continue;
    QString family = name;
    if (family.endsWith(QLatin1Char(']'))) {
      const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
      if (open > 0) family.truncate(open);
    }
    if (!plain.contains(family)) plain.append(family);
  }
  return plain;
}
}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  // A null description gives a null handle. Otherwise the new font is registered so its handle is
  // accepted.
  if (font == nullptr) return nullptr;
  return static_cast<HFONT>(gdi::Register(new gdi::Font(*font, false)));
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  gdi::DeviceContext* context = ToContext(dc);
  if (context == nullptr || metrics == nullptr) return FALSE;
  *metrics = context->font->Metrics();
  return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit,
                           int* partialExtents, SIZE* size) {
  gdi::DeviceContext* context = ToContext(dc);
  // Advances are added per code point. Both units of a surrogate pair get the same partial extent
  // and fit together. With advances 5 and 7 and a maxExtent of 10, the partial extents are 5 and
  // 12 and the fit is 1.
  if (context == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
  gdi::Font& font = *context->font;
  int extent = 0;
  int fitting = 0;
  for (int i = 0; i < count;) {
    const int start = i;
    extent += font.Info(gdi::NextCodePoint(text, count, &i)).advance;
    for (int unit = start; unit < i; ++unit) {
      if (partialExtents != nullptr) partialExtents[unit] = extent;
      if (extent <= maxExtent) fitting = unit + 1;
    }
  }
  // The fit is written only when maxExtent is not negative. The height comes from the font's
  // tmHeight.
  if (fit != nullptr && maxExtent >= 0) *fit = fitting;
  if (size != nullptr) *size = SIZE{extent, font.Metrics().tmHeight};
  return TRUE;
}

BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* abc) {
  gdi::DeviceContext* context = ToContext(dc);
  if (context == nullptr || abc == nullptr || last < first) return FALSE;
  gdi::Font& font = *context->font;
  // Masks are measured at the pixel ratio of the DC's surface, or at 1 when there is no surface.
  const qreal ratio = context->surface != nullptr ? context->surface->image.devicePixelRatio() : 1.0;
  for (UINT codePoint = first; codePoint <= last; ++codePoint) {
    const int advance = font.Info(codePoint).advance;
    const gdi::GlyphMask& mask = font.Mask(codePoint, ratio);
    ABC& ink = abc[codePoint - first];
    if (mask.width == 0) {
      // A glyph with no ink puts its whole advance in A, with B and C at zero.
      ink = ABC{advance, 0, 0};
      continue;
    }
    // Ink is turned back into logical pixels, rounded outward. Take a mask whose left is -3 and
    // width is 9 at ratio 2: A = floor(-1.5) = -2, right = ceil(3) = 3, B = 5, and C = advance -
    // 3.
    const int left = qFloor(mask.left / ratio);
    const int right = qCeil((mask.left + mask.width) / ratio);
    ink = ABC{left, static_cast<UINT>(right - left), advance - right};
  }
  return TRUE;
}

// A null family lists every plain family; a named family is listed only if it is installed. The
// result is the last callback's answer, 1 when none ran. Enumeration stops at the first 0.
int EnumFontFamiliesW(HDC, LPCWSTR family, FONTENUMPROCW callback, LPARAM parameter) {
  if (callback == nullptr) return 0;
  QStringList families;
  if (family == nullptr) {
    families = PlainFamilies();
  } else if (QFontDatabase::hasFamily(ToQString(family))) {
    families.append(ToQString(family));
  }
  int answer = 1;
  for (const QString& name : families) {
    if (QFontDatabase::isPrivateFamily(name)) continue;
    const gdi::FamilyReport report = gdi::ReportOf(name);
    answer = callback(&report.description, &report.metrics, report.type, parameter);
    if (answer == 0) break;
  }
  return answer;
}

// Only fonts are described. A null buffer asks for the size, and a buffer that is too small gets
// 0.
int GetObjectW(HGDIOBJ object, int size, void* buffer) {
  const gdi::Object* live = gdi::LiveObject(object);
  if (live == nullptr || live->kind != gdi::ObjectKind::Font) return 0;
  constexpr int kSize = static_cast<int>(sizeof(LOGFONTW));
  if (buffer == nullptr) return kSize;
  if (size < kSize) return 0;
  *static_cast<LOGFONTW*>(buffer) = static_cast<const gdi::Font*>(live)->Description();
  return kSize;
}
