// Device contexts, their attributes and objects, fills and rectangles.
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>
#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "platform/qt/gdi_font.h"
#include "platform/qt/gdi_pixels.h"

namespace gdi {

namespace {
// The registry of live object handles, built on first use. DeleteObject removes an object at once,
// so a deleted handle fails every lookup even while its memory stays selected in a DC.
std::unordered_set<Object*>& LiveObjects() {
  static std::unordered_set<Object*> objects;
  return objects;
}

// The contexts made by NewContext and not yet destroyed. DestroyContext checks this set before it
// frees anything, so a second DeleteDC on the same handle returns false.
std::unordered_set<DeviceContext*>& LiveContexts() {
  static std::unordered_set<DeviceContext*> contexts;
  return contexts;
}

// Builds one stock object for StockObject. An index with no case here yields null, which
// StockObject neither registers nor caches, so it is asked again on the next request.
Object* MakeStockObject(int index) {
  switch (index) {
    case WHITE_BRUSH: return new Brush(true, false, qRgb(255, 255, 255));
    case LTGRAY_BRUSH: return new Brush(true, false, qRgb(192, 192, 192));
    case GRAY_BRUSH: return new Brush(true, false, qRgb(128, 128, 128));
    case DKGRAY_BRUSH: return new Brush(true, false, qRgb(64, 64, 64));
    case BLACK_BRUSH: return new Brush(true, false, qRgb(0, 0, 0));
    case NULL_BRUSH: return new Brush(true, true, 0);
    case WHITE_PEN: return new Pen(true, false, 1, qRgb(255, 255, 255));
    case BLACK_PEN: return new Pen(true, false, 1, qRgb(0, 0, 0));
    case NULL_PEN: return new Pen(true, true, 1, 0);
    case SYSTEM_FONT: return new Font(LOGFONTW{}, true);
    default: return nullptr;
  }
}

// Returns the object the slot held before. An object that is already selected returns early, so
// its selection count stays as it was. Otherwise the new object is acquired before the old one is
// released, and that release can free the old object if it was deleted while selected.
template <typename Kind>
HGDIOBJ Replace(Kind*& slot, Kind* next) {
  Kind* previous = slot;
  if (previous == next) return previous;
  Acquire(next);
  slot = next;
  Release(previous);
  return previous;
}

// A new DC selects the stock system font, the white brush and the black pen. A memory DC also
// selects the shared one-pixel default bitmap and draws into that bitmap's surface instead of the
// one given. Each selection adds one count, which DestroyContext takes back.
DeviceContext* NewContext(Surface* surface, bool memory) {
  auto* context = new DeviceContext;
  context->surface = surface;
  context->memory = memory;
  context->font = static_cast<Font*>(StockObject(SYSTEM_FONT));
  context->brush = static_cast<Brush*>(StockObject(WHITE_BRUSH));
  context->pen = static_cast<Pen*>(StockObject(BLACK_PEN));
  if (memory) {
    context->bitmap = DefaultBitmap();
    context->surface = &context->bitmap->surface;
  }
  // A surface DC has no bitmap, hence the null check.
  for (Object* object : std::initializer_list<Object*>{context->font, context->brush,
                                                       context->pen, context->bitmap})
    if (object != nullptr) Acquire(object);
  LiveContexts().insert(context);
  return context;
}

// Returns false for an unknown handle or for a DC of the other kind (surface or memory). Otherwise
// it releases the four selections and frees the DC.
bool DestroyContext(HDC dc, bool memory) {
  DeviceContext* context = ToContext(dc);
  if (LiveContexts().erase(context) == 0 || context->memory != memory) return false;
  for (Object* object : std::initializer_list<Object*>{context->font, context->brush,
                                                       context->pen, context->bitmap})
    if (object != nullptr) Release(object);
  delete context;
  return true;
}

// A DC attribute set (returning the old value) or read; `failure` for no DC.
template <typename Value>
Value Exchange(HDC dc, Value DeviceContext::*field, Value value, Value failure) {
  // Through a pointer to member, each Set/Get pair of functions shares one null check.
  // std::exchange stores the new value and returns the old one.
  DeviceContext* context = ToContext(dc);
  return context == nullptr ? failure : std::exchange(context->*field, value);
}

template <typename Value>
Value Read(HDC dc, Value DeviceContext::*field, Value failure) {
  const DeviceContext* context = ToContext(dc);
  return context == nullptr ? failure : context->*field;
}

// Fills a logical rectangle of the DC's surface and reports it drawn.
void FillLogical(DeviceContext& context, const QRect& logical, QRgb colour) {
  // An empty rectangle draws nothing. Otherwise the logical rectangle is scaled by the image's
  // device pixel ratio before it is filled.
  QImage& image = context.surface->image;
  if (logical.isEmpty() || !PrepareImage(image)) return;
  FillDevice(image, ToDevice(logical, image.devicePixelRatio()), colour);
}
}  // namespace

// The pointer is looked up in the registry before any use, so an unregistered or deleted handle
// yields null without being dereferenced.
Object* LiveObject(HGDIOBJ handle) {
  auto* object = static_cast<Object*>(handle);
  return LiveObjects().count(object) != 0 ? object : nullptr;
}

HGDIOBJ Register(Object* object) {
  LiveObjects().insert(object);
  return object;
}

// Indices outside 0..SYSTEM_FONT give null. Each stock object is built once, kept for the life of
// the program and registered, so SelectObject and FillRect accept its handle.
Object* StockObject(int index) {
  static std::array<Object*, SYSTEM_FONT + 1> stock{};
  if (index < 0 || index > SYSTEM_FONT) return nullptr;
  if (stock[index] == nullptr) {
    stock[index] = MakeStockObject(index);
    if (stock[index] != nullptr) Register(stock[index]);
  }
  return stock[index];
}

// A single white pixel, made and registered on the first call. Every memory DC starts on this
// bitmap, and SelectObject lets many DCs share it.
Bitmap* DefaultBitmap() {
  static Bitmap* bitmap = [] {
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    auto* made = new Bitmap(true, true, pixel);
    Register(made);
    return made;
  }();
  return bitmap;
}

void Acquire(Object* object) { ++object->selections; }

// DeleteObject only marks a selected object. The release that brings its count to zero frees it.
void Release(Object* object) {
  if (--object->selections == 0 && object->deletePending) delete object;
}

}  // namespace gdi

using gdi::ToContext;

HDC CreateSurfaceDC(Surface* surface) {
  // A null surface gives a null DC instead of a context with nothing to draw on.
  if (surface == nullptr) return nullptr;
  return reinterpret_cast<HDC>(gdi::NewContext(surface, false));
}

void DestroySurfaceDC(HDC dc) { gdi::DestroyContext(dc, false); }

// The DC argument is ignored. Every memory DC starts on the default bitmap.
HDC CreateCompatibleDC(HDC) { return reinterpret_cast<HDC>(gdi::NewContext(nullptr, true)); }

BOOL DeleteDC(HDC dc) { return gdi::DestroyContext(dc, true) ? TRUE : FALSE; }

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  // Only the low 24 bits are stored: 0x02FF0000 is kept as 0x00FF0000. The old colour is returned,
  // or CLR_INVALID when there is no DC.
  return gdi::Exchange(dc, &gdi::DeviceContext::textColour, colour & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc) { return gdi::Read(dc, &gdi::DeviceContext::textColour, CLR_INVALID); }

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  return gdi::Exchange(dc, &gdi::DeviceContext::backColour, colour & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc) { return gdi::Read(dc, &gdi::DeviceContext::backColour, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
  // Any other mode returns 0 and leaves the DC as it was, the same result as a missing DC.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return gdi::Exchange(dc, &gdi::DeviceContext::backMode, mode, 0);
}

int GetBkMode(HDC dc) { return gdi::Read(dc, &gdi::DeviceContext::backMode, 0); }

HGDIOBJ GetStockObject(int index) { return gdi::StockObject(index); }

HBRUSH CreateSolidBrush(COLORREF colour) {
  // The new brush is registered at once, so SelectObject and FillRect accept it.
  return static_cast<HBRUSH>(gdi::Register(new gdi::Brush(false, false, gdi::ToRgb(colour))));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  // Only solid pens are made. Widths below 1 become 1, so a width of 0 or -3 gives a 1-pixel pen.
  if (style != PS_SOLID) return nullptr;
  auto* pen = new gdi::Pen(false, false, std::max(1, width), gdi::ToRgb(colour));
  return static_cast<HPEN>(gdi::Register(pen));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  gdi::DeviceContext* context = ToContext(dc);
  gdi::Object* live = gdi::LiveObject(object);
  if (context == nullptr || live == nullptr) return nullptr;
  switch (live->kind) {
    case gdi::ObjectKind::Font: return gdi::Replace(context->font, static_cast<gdi::Font*>(live));
    case gdi::ObjectKind::Brush:
      return gdi::Replace(context->brush, static_cast<gdi::Brush*>(live));
    case gdi::ObjectKind::Pen: return gdi::Replace(context->pen, static_cast<gdi::Pen*>(live));
    case gdi::ObjectKind::Bitmap: {
      auto* bitmap = static_cast<gdi::Bitmap*>(live);
      // A bitmap goes into one memory DC at a time.
      const bool elsewhere = bitmap->selections > 0 && !bitmap->stock && bitmap != context->bitmap;
      // Only memory DCs take bitmaps. A stock bitmap may sit in many DCs at once, and selecting
      // the bitmap a DC already holds again is allowed.
      if (!context->memory || elsewhere) return nullptr;
      HGDIOBJ previous = gdi::Replace(context->bitmap, bitmap);
      // From here on the DC draws into the newly selected bitmap's pixels.
      context->surface = &bitmap->surface;
      return previous;
    }
  }
  return nullptr;
}

// Stock objects report success and stay. Any other object leaves the registry at once, but its
// memory lives until the last DC that selects it lets it go.
BOOL DeleteObject(HGDIOBJ object) {
  gdi::Object* live = gdi::LiveObject(object);
  if (live == nullptr) return FALSE;
  if (live->stock) return TRUE;
  gdi::LiveObjects().erase(live);
  if (live->selections > 0)
    live->deletePending = true;
  else
    delete live;
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  gdi::DeviceContext* context = ToContext(dc);
  gdi::Object* live = gdi::LiveObject(brush);
  if (context == nullptr || rect == nullptr || live == nullptr ||
      live->kind != gdi::ObjectKind::Brush)
    return 0;
  const auto* fill = static_cast<gdi::Brush*>(live);
  // A hollow brush draws nothing but still reports success.
  if (fill->hollow) return 1;
  const QRect area = gdi::ToQRect(*rect);
  gdi::FillLogical(*context, area, fill->colour);
  gdi::NotifyDrawn(*context->surface, area);
  return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  gdi::DeviceContext* context = ToContext(dc);
  if (context == nullptr) return FALSE;
  // Reversed corners are put in order: (10,5)-(2,1) becomes a box at 2,1 that is 8 wide and 4
  // high.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const QRect box(left, top, right - left, bottom - top);
  const gdi::Pen& pen = *context->pen;
  const gdi::Brush& brush = *context->brush;
  // Without a pen the filled area is one pixel smaller on the right and
  // bottom; with one, the outline covers the box's edge pixels.
  const int edge = pen.hollow ? 0 : std::min({pen.width, (box.width() + 1) / 2,
                                              (box.height() + 1) / 2});
  // The edge is capped at half the box, rounded up. For a 10×3 box and a 5-pixel pen, edge =
  // min(5, 5, 2) = 2. The two 2-row bands then cover all 3 rows, and the inside becomes empty, so
  // nothing is filled there.
  const QRect inside = pen.hollow ? box.adjusted(0, 0, -1, -1)
                                  : box.adjusted(edge, edge, -edge, -edge);
  if (!brush.hollow) gdi::FillLogical(*context, inside, brush.colour);
  if (!pen.hollow) {
    // The top and bottom bands come first, then the full-height left and right bands. Corners are
    // painted twice in the same colour.
    gdi::FillLogical(*context, QRect(box.left(), box.top(), box.width(), edge), pen.colour);
    gdi::FillLogical(*context, QRect(box.left(), box.bottom() + 1 - edge, box.width(), edge),
                     pen.colour);
    gdi::FillLogical(*context, QRect(box.left(), box.top(), edge, box.height()), pen.colour);
    gdi::FillLogical(*context, QRect(box.right() + 1 - edge, box.top(), edge, box.height()),
                     pen.colour);
  }
  gdi::NotifyDrawn(*context->surface, box);
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  gdi::DeviceContext* context = ToContext(dc);
  if (context == nullptr) return CLR_INVALID;
  const QImage& image = context->surface->image;
  const qreal ratio = image.devicePixelRatio();
  // The centre of the logical pixel is mapped to a device pixel. At ratio 1.5, x = 3 gives
  // floor(3.5 × 1.5) = 5.
  const QPoint device(qFloor((x + 0.5) * ratio), qFloor((y + 0.5) * ratio));
  if (x < 0 || y < 0 || !image.rect().contains(device)) return CLR_INVALID;
  return gdi::ToColorRef(image.pixel(device));
}

int GetDeviceCaps(HDC dc, int index) {
  // Only LOGPIXELSX and LOGPIXELSY are answered; any other index gives 0.
  if (ToContext(dc) == nullptr || (index != LOGPIXELSX && index != LOGPIXELSY)) return 0;
  // A screen is asked for only when a GUI application exists. Without a screen, 96 is reported.
  const QScreen* screen =
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
          ? QGuiApplication::primaryScreen()
          : nullptr;
  if (screen == nullptr) return 96;
  return qRound(index == LOGPIXELSX ? screen->logicalDotsPerInchX()
                                    : screen->logicalDotsPerInchY());
}
