// Device contexts of windows, invalidation and the paint bracket.
#include <QGuiApplication>
#include <QScreen>
#include <map>

#include "platform/colour_scheme.h"
#include "platform/gdi.h"
#include "platform/qt/host_widget.h"
#include "platform/qt/window_internal.h"

namespace {
constexpr std::uintptr_t kLastSystemColour = 30;

// Each context keeps its window's image alive, so a context kept past its
// window's end draws into an image nobody shows instead of freed memory.
std::map<HDC, std::shared_ptr<Surface>> contexts;

// Created once, on the first call: a white image one logical pixel square, scaled by the primary
// screen's pixel ratio (ratio 2 gives 2×2 device pixels), shared by every GetDC(NULL) context.
std::shared_ptr<Surface> ScreenSurface() {
  static const std::shared_ptr<Surface> surface = [] {
    auto made = std::make_shared<Surface>();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    made->image = QImage((QSizeF(1, 1) * ratio).toSize(), QImage::Format_RGB32);
    made->image.setDevicePixelRatio(ratio);
    made->image.fill(Qt::white);
    return made;
  }();
  return surface;
}

// Only a context that was made is recorded, so a failed creation returns null and leaves nothing
// for ReleaseDC to find.
HDC MakeContext(std::shared_ptr<Surface> surface) {
  HDC dc = CreateSurfaceDC(surface.get());
  if (dc != nullptr) contexts.emplace(dc, std::move(surface));
  return dc;
}

QRect ClientArea(const Window& record) { return QRect(QPoint(0, 0), record.host->ClientSize()); }

// RECT's right and bottom are exclusive: QRect(2, 3, 10, 5) gives {2, 3, 12, 8}, where
// QRect::right() would be 11.
RECT ToRect(const QRect& area) {
  return RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}
}  // namespace

HDC GetDC(HWND window) {
  if (window == nullptr) return MakeContext(ScreenSurface());
  const Window* record = LookUpWindow(window);
  if (record == nullptr || !record->surface) return nullptr;
  return MakeContext(record->surface);
}

// Only contexts recorded by MakeContext are destroyed; an unknown or already released context
// returns 0 and touches nothing.
int ReleaseDC(HWND, HDC dc) {
  const auto found = contexts.find(dc);
  if (found == contexts.end()) return 0;
  DestroySurfaceDC(dc);
  contexts.erase(found);
  return 1;
}

// With nothing invalid, the whole client area is painted. The paints count lets DispatchMessageW
// tell whether the procedure painted at all. fErase is TRUE only when WM_ERASEBKGND returned 0,
// that is, when the background is still unerased.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || record->host == nullptr || paint == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  const QRect area = record->invalid.isEmpty() ? ClientArea(*record) : record->invalid;
  const bool erase = record->eraseWanted;
  // Validated before the erase, so that the erase may invalidate again.
  record->invalid = QRect();
  record->eraseWanted = false;
  ++record->paints;
  paint->hdc = MakeContext(record->surface);
  paint->rcPaint = ToRect(area);
  paint->fErase = FALSE;
  if (erase)
    paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  return ReleaseDC(window, paint->hdc);
}

// The exclusive RECT {0, 0, 10, 10} becomes the inclusive QRect from (0,0) to (9,9), then is
// clipped to the client area. Successive areas merge into one bounding rectangle, and the erase
// request stays set until BeginPaint clears it.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || record->host == nullptr) return FALSE;
  QRect area = ClientArea(*record);
  if (rect != nullptr)
    area &= QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
  if (area.isEmpty()) return TRUE;
  record->invalid |= area;
  record->eraseWanted = record->eraseWanted || erase;
  WakeMessageLoop();
  return TRUE;
}

LRESULT EraseWithClassBrush(HWND window, HDC dc) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || record->host == nullptr || record->background == nullptr || dc == nullptr)
    return 0;
  const RECT client = ToRect(ClientArea(*record));
  // A class may name a system colour as its brush: (HBRUSH)(index + 1).
  const auto systemColour = reinterpret_cast<std::uintptr_t>(record->background);
  // A brush value of 6 fills with GetSysColor(5); background is not null here, so the smallest
  // value, 1, reads index 0.
  if (systemColour <= kLastSystemColour + 1) {
    HBRUSH brush = CreateSolidBrush(GetSysColor(static_cast<int>(systemColour) - 1));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    return 1;
  }
  FillRect(dc, &client, record->background);
  return 1;
}
