// Test support: drives the layer's windows as a user would, through the
// same toolkit events that the desktop delivers, and reads back what the
// user would see. For tests only (library kestro_platform_testing).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

enum class KeyModifiers : unsigned { None = 0, Shift = 1, Control = 2, Alt = 4 };
constexpr KeyModifiers operator|(KeyModifiers a, KeyModifiers b) {
  return static_cast<KeyModifiers>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Presses and releases a key (a VK_ code) in the window, or in the menu
// that is open, if one is.
void TestPressKey(HWND window, WPARAM virtualKey, KeyModifiers modifiers = KeyModifiers::None);
// Types `text` as a keyboard whose layout makes those characters does: one
// key press and release per UTF-16 code unit, carrying that character, to
// the widget that has the focus in `window`'s top-level window (the
// window's own when `window` is a control).
void TestTypeText(HWND window, const std::u16string& text);
// A left-button click (press and release) at client coordinates (a
// control's own coordinates for a control of a dialog). On a
// shown window it comes through the desktop, so a window that a modal box
// or dialog blocks does not get it.
void TestClick(HWND window, int x, int y);
// Turns the mouse wheel over the client area; positive notches scroll up.
void TestTurnWheel(HWND window, int notches, KeyModifiers modifiers = KeyModifiers::None);

enum class ScrollGesture { ArrowDown, ArrowUp, TroughBelow, TroughAbove, ToTop, ToBottom };
// An action on the window's vertical scroll bar.
void TestScroll(HWND window, ScrollGesture gesture);
// Drags the scroll bar's thumb to the positions given, then lets go.
void TestDragThumb(HWND window, int firstPosition, int lastPosition);
bool TestScrollBarShown(HWND window);

// Runs `call` once, `milliseconds` from now, inside whichever message loop
// is waiting then (the reader's, or the modal loop of a dialog or a box), as
// the desktop's input arrives. Tests drive a modal dialog this way.
void TestRunLater(int milliseconds, std::function<void()> call);
// The "OK" button of a dialog's caption strip: a click on it, whether it
// is shown.
void TestClickCaptionOk(HWND dialog);
bool TestCaptionOkShown(HWND dialog);
// Saves what the window's top-level window shows as a PNG file: on a
// display server the screen's pixels there (what covers it included), else
// its widgets drawn afresh. False when nothing could be saved.
bool TestSaveScreenshot(HWND window, const std::string& path);

// The desktop's close button of a top-level window.
void TestPressCloseButton(HWND window);

// A bar's position (as TB_SETTOOLTIPS counts them): a click on it, its
// tooltip. TestClickBarPosition on a drop-down button opens its menu.
void TestClickBarPosition(HWND bar, int position);
std::u16string TestBarToolTip(HWND bar, int position);
// The close button added by CommandBar_AddAdornments, if any.
bool TestBarHasCloseButton(HWND bar);

// The menus of a bar as shown, one line per entry: a drop-down's title,
// then its items indented by two spaces ("-" for a separator), the shortcut
// after a tab, " [x]" after a checked item.
std::u16string TestShownMenus(HWND bar);
// Where the bar's menu shows the title of drop-down `index`, in screen
// coordinates; empty when the bar has no such menu.
RECT TestMenuTitleRect(HWND bar, int index);
// The title of the menu that is open ("" when none).
std::u16string TestOpenMenu();
// Closes any open menu.
void TestCloseMenus();

// A white drawing surface of width x height logical pixels at the given
// device pixel ratio, as a window's backing image is, and a DC over it;
// TestDestroySurfaceDC releases both. For benchmarks and tests that draw
// without a window.
HDC TestCreateSurfaceDC(int width, int height, double pixelRatio);
void TestDestroySurfaceDC(HDC dc);
// The pixels a DC draws on at the surface's own resolution (device pixels:
// twice the logical ones each way at a ratio of 2), row by row; empty for a
// DC without a surface.
struct TestDeviceImage {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
};
TestDeviceImage TestReadDevicePixels(HDC dc);

// Runs `call` at the next turn of whichever message loop runs (that of an
// open message box or dialog included), as work from outside arrives.
void TestRunWhenIdle(std::function<void()> call);
// A message for `window` as it arrives from another process (a second
// start, a closing request); its answer is dropped.
void TestSendFromOutside(HWND window, UINT message, WPARAM wParam);
// The text of the message box that is open ("" when none).
std::u16string TestOpenMessageBox();
// Whether the message box that is open is laid out right to left.
bool TestOpenMessageBoxRightToLeft();
// Closes the message box that is open, as Escape does.
void TestCloseMessageBox();

// What the user sees of a surface, its widgets drawn afresh at the
// screen's pixel ratio: device pixels row by row (COLORREF). Empty when
// there is no such surface.
struct TestPixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
};
// The window with its children (a top-level window with its bar and
// scroll bar, a dialog with its caption strip and controls).
TestPixels TestGrabWindow(HWND window);
// The window's vertical scroll bar alone.
TestPixels TestGrabScrollBar(HWND window);
// The menu that is open; the message box that is open.
TestPixels TestGrabOpenMenu();
TestPixels TestGrabMessageBox();
