// A manual demo for looking at a dialog on a desktop (not a test, not part
// of the reader): the main window and, over it, dialog template 118 with a
// stand-in procedure that draws a few rows and a scroll bar, set up as the
// index dialog sets itself up (SHInitDialog with flags 30 and "OK").
// Words of the command line: "small" keeps the template's own size (no
// SHInitDialog); "full" leaves "OK" out, as in full-screen mode;
// "shot FILE" saves a screenshot after a moment and closes.
#include <string>
#include <vector>

#include "platform/commandbar.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "res/ui_resources.h"

namespace {
constexpr UINT kOpenDialog = WM_USER + 1;
bool small = false;
bool fullScreen = false;
std::string shotPath;
HWND mainWindow = nullptr;

void PaintRows(HWND dialog) {
  HDC dc = GetDC(dialog);
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const char16_t* rows[] = {u"Bookmarks", u"Tishrei", u"Cheshvan", u"Kislev", u"Tevet", u"Shevat",
                            u"Adar",      u"Nisan",   u"Iyar",     u"Sivan",  u"Tammuz", u"Av",
                            u"Elul"};
  int y = 4;
  for (const char16_t* row : rows) {
    RECT line{0, y, client.right - 24, y + 20};
    DrawTextW(dc, row, -1, &line, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    Rectangle(dc, client.right - 18, y + 5, client.right - 9, y + 14);
    y += 22;
  }
  ReleaseDC(dialog, dc);
}

INT_PTR DemoDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      if (!small) {
        SHINITDLGINFO info{SHIDIM_FLAGS, dialog, 30u | (fullScreen ? 0u : SHIDIF_DONEBUTTON)};
        SHInitDialog(&info);
      }
      SCROLLINFO bar{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, 4, 0, 0, 0};
      SetScrollInfo(dialog, SB_VERT, &bar, TRUE);
      return FALSE;
    }
    case WM_PAINT: PaintRows(dialog); return FALSE;  // the default validates
    case WM_ERASEBKGND:
      // As the index dialog does: the paint that follows draws everything.
      InvalidateRect(dialog, nullptr, FALSE);
      return TRUE;
    case WM_LBUTTONDOWN: EndDialog(dialog, 1); return TRUE;
    default: return FALSE;
  }
}

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HWND bar = CommandBar_Create(nullptr, window, 1);
      CommandBar_InsertMenubar(bar, nullptr, 102, 0);
      CommandBar_Show(bar, TRUE);
      return 0;
    }
    case kOpenDialog:
      DialogBoxParamW(nullptr, MAKEINTRESOURCEW(118), window, DemoDialogProc, 0);
      if (!shotPath.empty()) DestroyWindow(window);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  static std::vector<ResourceEntry> table;
  AddUiResources(table);
  InstallResources(table.data(), table.size());
  WNDCLASSW windowClass{CS_HREDRAW | CS_VREDRAW, MainProc, 0, 0, instance, nullptr, nullptr,
                        static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), nullptr, u"Demo"};
  RegisterClassW(&windowClass);
  mainWindow = CreateWindowExW(0, u"Demo", u"Kestro (Vowels)", WS_VISIBLE, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               instance, nullptr);
  ShowWindow(mainWindow, show);
  PostMessageW(mainWindow, kOpenDialog, 0, 0);
  if (!shotPath.empty())
    TestRunLater(1500, [] {
      TestSaveScreenshot(mainWindow, shotPath);
      PostMessageW(GetForegroundWindow(), WM_CLOSE, 0, 0);
    });
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "small") small = true;
    if (word == "full") fullScreen = true;
    if (word == "shot" && i + 1 < argc) shotPath = argv[++i];
  }
  return RunWinMain(1, argv, WinMain);
}
