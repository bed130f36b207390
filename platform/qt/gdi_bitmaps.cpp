// Bitmaps: made from bits, loaded from resources, blitted between DCs.
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QtMath>
#include <array>

#include "platform/qt/gdi_objects.h"
#include "platform/qt/gdi_pixels.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace gdi {

namespace {
// ValidSize caps each side of a bitmap at this many pixels.
constexpr int kLargestSide = 8192;

// The standard 16-colour palette of 4-bit bitmaps.
constexpr std::array<QRgb, 16> kSixteenColours = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
    0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
    0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// Zero or negative sides fail as well.
bool ValidSize(int width, int height) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

HBITMAP MakeBitmap(bool monochrome, QImage pixels) {
  return static_cast<HBITMAP>(Register(new Bitmap(false, monochrome, std::move(pixels))));
}

// Rows of bits are padded to whole 16-bit words, as bitmap bits are.
QImage FromBits(int width, int height, int bitsPerPixel, const unsigned char* bits) {
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  // Without bits, a 1-bit bitmap comes out all white and a 4-bit one all black.
  image.fill(bitsPerPixel == 1 ? Qt::white : Qt::black);
  if (bits == nullptr) return image;
  // The stride is in bytes. For example, width 10 at 1 bit gives (10+15)/16*2 = 2 bytes, and width
  // 5 at 4 bits gives (20+15)/16*2 = 4 bytes.
  const int stride = (width * bitsPerPixel + 15) / 16 * 2;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = bits + static_cast<qsizetype>(y) * stride;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (bitsPerPixel == 1) {
        // The most significant bit is the leftmost pixel, and a set bit gives white.
        line[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFF : 0xFF000000;
      } else {
        // An even x takes the high nibble and an odd x the low one, so byte 0x1F gives pixel 0
        // index 1 and pixel 1 index 15.
        const int index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xF;
        line[x] = kSixteenColours[static_cast<std::size_t>(index)];
      }
    }
  }
  return image;
}

// An image made opaque over white: transparent pixels show as white.
QImage OverWhite(const QImage& image) {
  QImage opaque(image.size(), QImage::Format_RGB32);
  opaque.fill(Qt::white);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  return opaque;
}

// The threshold is halfway. A mid grey of 0xFF808080 has qGray 128, so it isn't dark and maps to
// the background colour.
bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

// How a source pixel reads in the target: a monochrome source shows black
// in the target's text colour and white in its background colour; a colour
// source going into a monochrome bitmap turns white where it has the
// source's background colour and black elsewhere.
struct PixelRule {
  bool fromMonochrome;
  bool toMonochrome;
  QRgb foreground;
  QRgb background;
  QRgb sourceBackground;
  QRgb operator()(QRgb pixel) const {
    if (fromMonochrome) return IsDark(pixel) ? foreground : background;
    // Only the colour channels are compared, so the alpha byte of either pixel doesn't matter.
    if (toMonochrome) return (pixel & 0xFFFFFF) == (sourceBackground & 0xFFFFFF) ? 0xFFFFFFFF
                                                                                  : 0xFF000000;
    // A colour-to-colour copy keeps the pixel and only forces it opaque.
    return pixel | 0xFF000000;
  }
};

// Only a memory DC can count as monochrome, through the flag of the bitmap selected into it.
bool IsMonochrome(const DeviceContext& context) {
  return context.memory && context.bitmap->monochrome;
}
}  // namespace

}  // namespace gdi

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  HRSRC resource = FindResourceW(instance, name, RT_BITMAP);
  const auto* bytes = static_cast<const uchar*>(LoadResource(instance, resource));
  const DWORD size = SizeofResource(instance, resource);
  // loadFromData takes an int length, so larger resources are refused along with missing or empty
  // ones.
  if (bytes == nullptr || size == 0 || size > INT_MAX) return nullptr;
  QImage image;
  if (!image.loadFromData(bytes, static_cast<int>(size)) || !gdi::ValidSize(image.width(), image.height()))
    return nullptr;
  // A 1-bit image becomes a monochrome bitmap, and any transparency is flattened over white first.
  return gdi::MakeBitmap(image.depth() == 1, gdi::OverWhite(image));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Only a single plane at 1 or 4 bits per pixel is accepted.
  if (!gdi::ValidSize(width, height) || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 4))
    return nullptr;
  const QImage image = gdi::FromBits(width, height, static_cast<int>(bitsPerPixel),
                                     static_cast<const unsigned char*>(bits));
  return image.isNull() ? nullptr : gdi::MakeBitmap(bitsPerPixel == 1, image);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  const gdi::DeviceContext* context = gdi::ToContext(dc);
  if (context == nullptr || !gdi::ValidSize(width, height)) return nullptr;
  // The pixel ratio of the DC's surface, or of the screen for a memory DC
  // still holding its default bitmap.
  const bool screen = context->memory && context->bitmap == gdi::DefaultBitmap();
  const qreal ratio = !screen ? context->surface->image.devicePixelRatio()
                      : qGuiApp != nullptr ? qGuiApp->devicePixelRatio()
                                           : 1.0;
  // Device pixels are rounded up. For example, a width of 101 at ratio 1.5 gives 152 pixels, so
  // the logical area is always covered.
  QImage image(qCeil(width * ratio), qCeil(height * ratio), QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  // The result is always a colour bitmap, even for a DC holding a monochrome one.
  return gdi::MakeBitmap(false, image);
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
  return StretchBlt(target, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  gdi::DeviceContext* to = gdi::ToContext(target);
  gdi::DeviceContext* from = gdi::ToContext(source);
  // Only SRCCOPY with positive sizes is carried out, and anything else returns FALSE without
  // drawing.
  if (to == nullptr || from == nullptr || rop != SRCCOPY || width <= 0 || height <= 0 ||
      sourceWidth <= 0 || sourceHeight <= 0)
    return FALSE;
  QImage& image = to->surface->image;
  if (!gdi::PrepareImage(image) || from->surface->image.isNull()) return FALSE;
  // A copy when both are the same image, so overlapping areas read the old pixels.
  const QImage sourceImage = from->surface->image.convertToFormat(QImage::Format_RGB32);
  const qreal ratio = image.devicePixelRatio();
  const qreal sourceRatio = sourceImage.devicePixelRatio();
  const QRect area = gdi::ToDevice(QRect(x, y, width, height), ratio);
  // Only target pixels inside the image are visited. Source pixels outside their image leave the
  // target pixel as it was.
  const QRect drawn = area & image.rect();
  const gdi::PixelRule rule{gdi::IsMonochrome(*from), gdi::IsMonochrome(*to),
                            gdi::ToRgb(to->textColour), gdi::ToRgb(to->backColour),
                            gdi::ToRgb(from->backColour)};
  // This is how many source device pixels one target device pixel covers. For example, sourceWidth
  // 10 at ratio 1 into an area 20 wide gives 0.5.
  const double scaleX = sourceWidth * sourceRatio / area.width();
  const double scaleY = sourceHeight * sourceRatio / area.height();
  for (int ty = drawn.top(); ty <= drawn.bottom(); ++ty) {
    const int sy = qFloor(sourceY * sourceRatio + (ty - area.top() + 0.5) * scaleY);
    if (sy < 0 || sy >= sourceImage.height()) continue;
    const auto* sourceLine = reinterpret_cast<const QRgb*>(sourceImage.constScanLine(sy));
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(ty));
    for (int tx = drawn.left(); tx <= drawn.right(); ++tx) {
      // Samples at the centre of the target pixel. With scaleX 0.5, the fourth target column
      // (offset 3) reads floor(sourceX + 3.5 * 0.5) = sourceX + 1.
      const int sx = qFloor(sourceX * sourceRatio + (tx - area.left() + 0.5) * scaleX);
      if (sx >= 0 && sx < sourceImage.width()) line[tx] = rule(sourceLine[sx]);
    }
  }
  // Reports the logical rectangle, not the device-pixel one.
  gdi::NotifyDrawn(*to->surface, QRect(x, y, width, height));
  return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH,
                UINT flags) {
  gdi::DeviceContext* to = gdi::ToContext(dc);
  // Only DI_NORMAL is drawn, and the step and brush arguments are ignored.
  if (to == nullptr || icon == nullptr || flags != DI_NORMAL || width <= 0 || height <= 0)
    return FALSE;
  QImage& image = to->surface->image;
  if (!gdi::PrepareImage(image)) return FALSE;
  // LoadIconW keeps each icon as a QIcon of its one image.
  const auto* source = reinterpret_cast<const QIcon*>(icon);
  const QList<QSize> sizes = source->availableSizes();
  if (sizes.isEmpty()) return FALSE;
  // Only the first available size is used, whatever size is asked for.
  const QPixmap pixmap = source->pixmap(sizes.first());
  // Drawing a 16-pixel icon at 32 is a whole multiple, so it stays unsmoothed with hard pixel
  // edges, while drawing it at 24 is smoothed.
  const bool wholeMultiple = width % pixmap.width() == 0 && height % pixmap.height() == 0;
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !wholeMultiple);
    painter.drawPixmap(QRect(x, y, width, height), pixmap);
  }
  gdi::NotifyDrawn(*to->surface, QRect(x, y, width, height));
  return TRUE;
}
