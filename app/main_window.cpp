/*
 * The main window's message procedure and the geometry around the text view. Creation builds the
 * bar, then the view and the current Article, then sets the check marks and starts a timer whose
 * ticks call SavePositionWhenIdle; destruction releases the view's DC, destroys the bar and saves
 * settings. Keys, the scroll bar and taps all become display-line deltas for ScrollView, followed
 * by UpdateScrollBar and AnnouncePage, so the bar and accessibility clients follow each move. The
 * view's rectangle is the client area less the bar's height and the gutter. AppState.View may be
 * null, and most handlers check for that.
 */
#include "app/main_window.h"

#include <cstdlib>

#include "app/app_state.h"
#include "app/bars.h"
#include "app/commands.h"
#include "app/navigation.h"
#include "app/page_accessible.h"
#include "app/reading_options.h"
#include "app/search_shell.h"
#include "dialogs/about_dialog.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "store/article_store.h"
#include "text/colours.h"
#include "text/layout.h"
#include "text/paint.h"
#include "text/scroll.h"
#include "text/view.h"

namespace {

constexpr int kLineCapacity = 100;
// WM_TIMER does not look at the id; this is the only timer set.
constexpr std::uintptr_t kPositionTimer = 1;

// The gutter is kept on both sides of a direction only where the extent is
// larger than both together (64 bits: the switch may hold any number).
bool GutterFits(std::int64_t extent) { return extent > 2 * std::int64_t{AppState.SurroundingGutter}; }

// A 3-bit paging mode of the Flags: 2 and 4 step half a page, the others a
// page less one line.
int PageStep(const TextView& view, int shift) {
  // The shift picks the field: kKeyPageShift for keys, kTapPageShift for taps. With PageLines 10,
  // modes 2 and 4 give 5, any other mode gives 9.
  const std::uint32_t mode = (AppState.Flags >> shift) & 7;
  return mode == 2 || mode == 4 ? view.PageLines / 2 : view.PageLines - 1;
}

void ScrollBy(HWND window, TextView& view, int delta) {
  // Every key and tap scroll goes through here: a clamped scroll, then the scroll bar and the
  // announced caret follow.
  ScrollView(&view, delta, ScrollPaint::Repaint, ScrollClamp::Clamp);
  UpdateScrollBar(window);
  AnnouncePage(window, PageCaret::TopLine);
}

// The scroll of a paging or line key, in display lines.
int KeyDelta(const TextView& view, WPARAM key) {
  const int page = PageStep(view, kKeyPageShift);
  switch (key) {
    case VK_PRIOR: return -page;
    case VK_NEXT: return page;
    // With MaxTopLine set, End moves that many lines and relies on the clamp to stop at the last
    // page. From TopLine 3 with MaxTopLine 20 the delta is 20.
    case VK_END: return view.MaxTopLine != 0 ? view.MaxTopLine : page;
    // Home undoes TopLine exactly; already at the top, it steps a page up.
    case VK_HOME: return view.TopLine != 0 ? -view.TopLine : -page;
    case VK_UP: return -1;
    // PressKey lets only the six scroll keys through, so only VK_DOWN reaches this branch.
    default: return 1;  // VK_DOWN
  }
}

LRESULT PressKey(HWND window, WPARAM key) {
  switch (key) {
    // Enter searches again for a stored search string.
    case VK_RETURN: FindNext(window, ReaderSearchShell); return 0;
    case VK_LEFT: PreviousArticle(window); return 0;
    case VK_RIGHT: NextArticle(window); return 0;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
      // Scroll keys count as handled even with no view.
      if (AppState.View != nullptr) ScrollBy(window, *AppState.View, KeyDelta(*AppState.View, key));
      return 0;
    // MainWndProc returns this directly as the message result, so unhandled keys never reach
    // DefWindowProcW.
    default: return 1;
  }
}

// The scroll bar pages by a page less one line whatever the Flags say.
int ScrollBarDelta(const TextView& view, WORD code, int thumb) {
  switch (code) {
    case SB_LINEUP: return -1;
    case SB_LINEDOWN: return 1;
    case SB_PAGEUP: return 1 - view.PageLines;
    case SB_PAGEDOWN: return view.PageLines - 1;
    case SB_THUMBPOSITION:
    // The thumb gives an absolute line and the difference gives the delta: TopLine 12, thumb 30
    // gives +18.
    case SB_THUMBTRACK: return thumb - view.TopLine;
    case SB_TOP: return -view.TopLine;
    case SB_BOTTOM: return 1;  // one line down, as SB_LINEDOWN
    default: return 0;
  }
}

void ScrollFromBar(HWND window, WPARAM wParam, LPARAM lParam) {
  TextView* view = AppState.View;
  // Cast to signed 16 bits, so positions above 32767 become negative.
  const int thumb = static_cast<std::int16_t>(HIWORD(wParam));
  const int delta = view != nullptr ? ScrollBarDelta(*view, LOWORD(wParam), thumb) : 0;
  if (delta != 0) ScrollView(view, delta, ScrollPaint::Repaint, ScrollClamp::Clamp);
  // The default procedure still sees every scroll message, after the view has moved.
  DefWindowProcW(window, WM_VSCROLL, wParam, lParam);
  // A zero delta (no view, or a code such as SB_ENDSCROLL) leaves the scroll bar and the
  // announcement alone.
  if (delta != 0) UpdateScrollBar(window);
  if (delta != 0) AnnouncePage(window, PageCaret::TopLine);
}

// The text area: the client area less the bar, inset by the gutter.
RECT ViewRectangle(HWND window) {
  RECT area{};
  GetClientRect(window, &area);
  if (BarAtBottom()) {
    // BarHeight is still 0 when no bar could be made.
    area.bottom -= AppState.BarHeight;
  } else {
    area.top += AppState.BarHeight;
  }
  const int gutter = AppState.SurroundingGutter;
  // Gutter 8: a height of 400 exceeds 16 and becomes 384; a height of 10 keeps no vertical gutter.
  if (GutterFits(area.bottom - area.top)) {
    area.top += gutter;
    area.bottom -= gutter;
  }
  if (GutterFits(area.right - area.left)) {
    area.left += gutter;
    area.right -= gutter;
  }
  return area;
}

void CreateMainWindow(HWND window) {
  // Set first: bar creation uses it as the parent window.
  AppState.MainWindow = window;
  // The bar comes before the view because ViewRectangle needs BarHeight and BarAtBottom; the marks
  // come after both because they need BarMenu and the loaded Article.
  CreateBars();
  CreateViewAndLoad(window);
  UpdateReverseCheck(CheckMode::Set);
  UpdateHidePoints(CheckMode::Set);
  UpdateNightColours(CheckMode::Set);
  UpdateBookmarkCheck(CheckMode::Set);
  AnnouncePage(window, PageCaret::TopLine);
  SetTimer(window, kPositionTimer, kPositionCheckMs, nullptr);
}

void DestroyMainWindow(HWND window) {
  // This DC came from GetDC in CreateViewAndLoad, so it is released against the same window.
  if (AppState.View != nullptr) ReleaseDC(window, AppState.View->DC);
  DestroyWindow(AppState.BarWindow);
  AppState.BarWindow = nullptr;
  SaveSettingsAndQuit();
}

LRESULT Activate(HWND window, WPARAM wParam, LPARAM lParam) {
  // While IgnoreActivate is set, the default procedure handles activation and the full-screen
  // state is left alone.
  if (IgnoreActivate != 0) return DefWindowProcW(window, WM_ACTIVATE, wParam, lParam);
  if (LOWORD(wParam) != WA_INACTIVE) {
    // Each activation reapplies the screen state; deactivation returns 0 and does nothing.
    SHFullScreen(window, FullScreen != 0 ? kFullScreenState : SHFS_HIDESIPBUTTON);
  }
  return 0;
}

void HandleSettingChange(HWND window, WPARAM wParam, LPARAM lParam) {
  SHACTIVATEINFO activation{};
  activation.cbSize = sizeof activation;
  SHHandleWMSettingChange(window, wParam, lParam, &activation);
}

// The system closes the reader by a position change with one of the upper
// flag bits together with SWP_NOACTIVATE.
void CloseWhenAsked(HWND window, LPARAM lParam) {
  const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (position == nullptr) return;
  // Both conditions are needed: a bit set in the upper 16 bits of flags, and SWP_NOACTIVATE.
  if ((position->flags & 0xFFFF0000) != 0 && (position->flags & SWP_NOACTIVATE) != 0) {
    DestroyWindow(window);
  }
}

// By night the area around the text is dark too; by day the class brush
// (white) erases it.
LRESULT EraseBackground(HWND window, WPARAM wParam, LPARAM lParam) {
  if (AppState.NightColours == 0) return DefWindowProcW(window, WM_ERASEBKGND, wParam, lParam);
  RECT area{};
  GetClientRect(window, &area);
  FillPage(reinterpret_cast<HDC>(wParam), area.left, area.top, area.right - area.left,
           area.bottom - area.top);
  // 1 tells the system the background is already erased.
  return 1;
}

// The wheel with Ctrl zooms the reading font a step per notch turned.
void ZoomByWheel(WPARAM wParam) {
  const int turn = static_cast<std::int16_t>(HIWORD(wParam));
  // Without Ctrl the wheel does nothing, and the message is still reported as handled.
  if ((LOWORD(wParam) & MK_CONTROL) == 0) return;
  // Turn 240 with WHEEL_DELTA 120 gives two Larger steps; a partial notch below 120 is dropped.
  for (int notch = 0; notch < std::abs(turn) / WHEEL_DELTA; ++notch)
    ZoomReadingFont(turn > 0 ? ZoomStep::Larger : ZoomStep::Smaller);
}

}  // namespace

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: CreateMainWindow(window); return 0;
    case WM_DESTROY: DestroyMainWindow(window); return 0;
    case WM_SIZE: ResizeMainWindow(window, lParam); return 0;
    case WM_ACTIVATE: return Activate(window, wParam, lParam);
    case WM_ERASEBKGND: return EraseBackground(window, wParam, lParam);
    case WM_PAINT: PaintMainWindow(reinterpret_cast<HDC>(wParam), window); return 0;
    case WM_SETTINGCHANGE: HandleSettingChange(window, wParam, lParam); return 0;
    case WM_WINDOWPOSCHANGED: CloseWhenAsked(window, lParam); return 0;
    case WM_KEYDOWN: return PressKey(window, wParam);
    case WM_MOUSEWHEEL: ZoomByWheel(wParam); return 0;
    case WM_COMMAND:
      if (DispatchCommand(window, wParam) == 0) return 0;
      // Unhandled commands fall through to DefWindowProcW below.
      break;
    case WM_VSCROLL: ScrollFromBar(window, wParam, lParam); return 1;
    case WM_LBUTTONDOWN:
      // The tap's result is discarded; the message counts as handled either way.
      if (AppState.View != nullptr) TapPage(window, AppState.View, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_GETOBJECT: return DescribePage(AppState.View, reinterpret_cast<ACCESSIBLEINFO*>(lParam));
    case WM_HELP: ShowAboutBox(AppState.Instance, window); return 0;
    case WM_TIMER: SavePositionWhenIdle(); return 0;
    case kCloseReaderMessage: DestroyWindow(window); return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void UpdateScrollBar(HWND window) {
  const TextView* view = AppState.View;
  // The bar is updated only when a kScrollBarFlags bit is set.
  if ((AppState.Flags & kScrollBarFlags) == 0 || view == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  // The range runs from the top of the Article to the last top line the view allows.
  info.nMax = view->MaxTopLine;
  info.nPos = view->TopLine;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void RepaintNow(HWND window) {
  if (window == nullptr) window = AppState.MainWindow;
  HDC dc = GetDC(window);
  PaintMainWindow(dc, window);
  ReleaseDC(window, dc);
  UpdateScrollBar(window);
}

void PaintMainWindow(HDC dc, HWND window) {
  PAINTSTRUCT paint{};
  // BeginPaint and EndPaint run only when no DC is given, as in WM_PAINT, which validates the
  // update region; RepaintNow passes its own DC.
  if (dc == nullptr) BeginPaint(window, &paint);
  // The view always draws through its own DC.
  PaintView(AppState.View, PaintErase::Erase);
  if (dc == nullptr) EndPaint(window, &paint);
}

void CreateViewAndLoad(HWND window) {
  HDC dc = GetDC(window);
  const RECT area = ViewRectangle(window);
  // The view keeps to the area worked out for the window and is given a pointer to AppState.Font.
  AppState.View = CreateView(dc, &area, &AppState.Font, kLineCapacity);
  if (AppState.View == nullptr) {
    ReleaseDC(window, dc);
    return;
  }
  // AppState.Lesson must already be settled before the window is created.
  BYTE* text = LoadArticle(AppState.Lesson);
  if (text == nullptr) {
    MessageBoxW(window, u"Resource not found", u"Error", MB_OK | MB_ICONEXCLAMATION);
    // On failure the view stays, with no Article laid out.
    return;
  }
  LayoutArticle(AppState.View, text, LayoutMode::Replace);
  // A position past the Article's end is brought back by the first paint.
  AppState.View->TopLine = AppState.LastPosition;
  UpdateScrollBar(window);
}

void ResizeMainWindow(HWND window, LPARAM size) {
  int width = LOWORD(static_cast<std::uintptr_t>(size));
  int height = HIWORD(static_cast<std::uintptr_t>(size));
  const int gutter = AppState.SurroundingGutter;
  // The gutter test here uses the full client height, before BarHeight is taken off.
  if (GutterFits(width)) width -= 2 * gutter;
  if (GutterFits(height)) height -= 2 * gutter;
  height -= AppState.BarHeight;
  TextView* view = AppState.View;
  // Only a real change of size reaches ResizeView.
  if (view == nullptr || (width == view->Width && height == view->Height)) return;
  ResizeView(view, width, height);
  UpdateScrollBar(window);
}

bool TapHitTest(const TextView* view, int x, int y) {
  // The sums are done in 64 bits. The hit area widens the view by the gutter on the left, right
  // and top, but not below.
  const std::int64_t gutter = AppState.SurroundingGutter;
  return view->Left - gutter <= x && x <= view->Left + view->Width + gutter &&
         view->Top - gutter <= y && y <= view->Top + view->Height;
}

int TapPage(HWND window, TextView* view, int x, int y) {
  // 0 for a tap outside the area or with tap paging off.
  if (!TapHitTest(view, x, y) || (AppState.Flags & kTapPagesFlag) == 0) return 0;
  const bool byHeight = (AppState.Flags & kTapByHeightFlag) != 0;
  const int at = byHeight ? y : x;
  // Top 20 and Height 300 give a middle of 170, so y 100 pages back.
  const int middle = byHeight ? view->Top + view->Height / 2 : view->Left + view->Width / 2;
  // abs: the direction comes only from the side that was tapped.
  const int step = std::abs(PageStep(*view, kTapPageShift));
  ScrollBy(window, *view, at < middle ? -step : step);
  return 1;
}
