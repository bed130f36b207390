// A manual demo for looking at the search dialog on a desktop (not a test,
// not part of the reader): a plain owner window and, over it, the search
// dialog with the reading font "David CLM" at 28 pixels; a Hebrew word is
// typed in reading order and two keys are tapped. Words of the command
// line: "shot FILE" saves a screenshot after a moment and closes; "face
// NAME" and "size N" choose another reading font; "select" selects the
// whole field afterwards, as a search that found nothing does.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/dialog.h"
#include "platform/edit.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "res/ui_resources.h"
#include "search/search_dialog.h"

namespace {
constexpr UINT kOpenDialog = WM_USER + 1;
std::string shotPath;
std::u16string face = u"David CLM";
int size = 28;
bool selectAll = false;
HWND mainWindow = nullptr;

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kOpenDialog:
      DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kSearchDialogTemplate), window, SearchDialogProc,
                      0);
      if (!shotPath.empty()) DestroyWindow(window);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Types "שלום" as a keyboard would, then taps alef and the space bar.
void TypeAndTap() {
  HWND dialog = FindWindowW(u"#32770", nullptr);
  if (dialog == nullptr) return;
  TestTypeText(GetDlgItem(dialog, kSearchEditId), u"שלום");
  const int left = 7 * SearchUnitX / 4, top = 71 * SearchUnitY / 8;
  TestClick(dialog, left + 8 * 17 + 8, top + 12);
  TestClick(dialog, left + 4 * 17 + 8, top + 3 * 25 + 9);
  if (selectAll)
    TestRunLater(200, [dialog] { SendDlgItemMessageW(dialog, kSearchEditId, EM_SETSEL, 0, -1); });
}

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  static std::vector<ResourceEntry> table;
  AddUiResources(table);
  InstallResources(table.data(), table.size());
  AppState.Font.FontAsciiBase = 1488;
  AppState.Font.FontSize = size;
  SetFontName(AppState.Font, face.c_str());
  WNDCLASSW windowClass{CS_HREDRAW | CS_VREDRAW, MainProc, 0, 0, instance, nullptr, nullptr,
                        static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), nullptr, u"Demo"};
  RegisterClassW(&windowClass);
  mainWindow = CreateWindowExW(0, u"Demo", u"Kestro (Vowels)", WS_VISIBLE, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               instance, nullptr);
  AppState.MainWindow = mainWindow;
  ShowWindow(mainWindow, show);
  PostMessageW(mainWindow, kOpenDialog, 0, 0);
  TestRunLater(800, TypeAndTap);
  if (!shotPath.empty())
    TestRunLater(1800, [] {
      TestSaveScreenshot(mainWindow, shotPath);
      if (HWND dialog = FindWindowW(u"#32770", nullptr)) EndDialog(dialog, IDCANCEL);
    });
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
}  // namespace

namespace {
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "select") selectAll = true;
    if (i + 1 == argc) break;
    if (word == "shot") shotPath = argv[++i];
    else if (word == "size") size = std::atoi(argv[++i]);
    else if (word == "face") face = Wide(argv[++i]);
  }
  return RunWinMain(1, argv, WinMain);
}
