/*
 * Builds the reader's one bar at start-up and hands out its two drop-down menus. CreateBars picks
 * the style from the system version: a shell menu bar along the bottom or a command bar at the
 * top. Either way it records the bar's window and height in AppState, then adds the tool buttons
 * with a tooltip table matched to that style. BarAtBottom reads the choice back from
 * AppState.MenuBarOnBottom, which the view's layout and BarMenu depend on, so CreateBars has to
 * run first.
 */
#include "app/bars.h"

#include <iterator>

#include "app/app_state.h"
#include "app/commands.h"
#include "platform/commandbar.h"
#include "platform/menu.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace {

constexpr WORD kMenuId = 102;
constexpr int kCommandBarId = 1;
constexpr int kToolBitmapId = 114;
constexpr int kToolImageSize = 16;
constexpr WORD kFileButton = 40001;
constexpr WORD kGoButton = 40002;

constexpr WORD kToolCommands[] = {kCmdPreviousArticle, kCmdChooseArticle, kCmdNextArticle,
                                  kCmdFont,            kCmdSearch,        kCmdSearchAgain};
// Derived from the table, so the button array, the bitmap's image count and the TB_ADDBUTTONS
// count stay in step.
constexpr int kToolCount = static_cast<int>(std::size(kToolCommands));

// Tooltips pair with the bar's positions: first the command bar's menu (one
// position) or the menu bar's File and Go buttons (two), then the tools. Each
// bar gets its own table, so every tool button shows its own text.
const LPCWSTR kCommandBarToolTips[] = {nullptr,           u"Previous Article", u"Choose Article",
                                       u"Next Article",   u"Choose Font",      u"Search",
                                       u"Search Again"};
// Eight entries: two button positions plus kToolCount; the command bar's table has 1 + 6 = 7.
const LPCWSTR kMenuBarToolTips[] = {nullptr,         nullptr,       u"Previous Article",
                                    u"Choose Article", u"Next Article", u"Choose Font",
                                    u"Search",       u"Search Again"};

bool CreateMenuBar() {
  SHMENUBARINFO info{};
  info.cbSize = sizeof info;
  info.hwndParent = AppState.MainWindow;
  info.dwFlags = SHCMBF_HIDESIPBUTTON;
  info.nToolBarId = kMenuId;
  info.hInstRes = AppState.Instance;
  // On failure BarWindow and BarHeight are left untouched and CreateBars stops before adding
  // buttons.
  if (!SHCreateMenuBar(&info)) return false;
  AppState.BarWindow = info.hwndMB;
  RECT bar;
  GetWindowRect(AppState.BarWindow, &bar);
  // The height is taken before the move, which keeps it and only narrows the width.
  AppState.BarHeight = bar.bottom - bar.top;
  // Its right end stops short of the screen's edge by a scroll bar's width.
  MoveWindow(AppState.BarWindow, bar.left, bar.top,
             bar.right - bar.left - GetSystemMetrics(SM_CXVSCROLL), AppState.BarHeight, TRUE);
  return true;
}

bool CreateCommandBar() {
  AppState.BarWindow = CommandBar_Create(AppState.Instance, AppState.MainWindow, kCommandBarId);
  if (AppState.BarWindow == nullptr) return false;
  AppState.BarHeight = CommandBar_Height(AppState.BarWindow);
  // The menu goes in at position 0, which is the leading nullptr of kCommandBarToolTips.
  CommandBar_InsertMenubar(AppState.BarWindow, AppState.Instance, kMenuId, 0);
  return true;
}

void AddToolButtons() {
  TBBUTTON buttons[kToolCount] = {};
  for (int i = 0; i < kToolCount; ++i) {
    // Image i of the bitmap belongs to command i, so the bitmap must hold the images in
    // kToolCommands order.
    buttons[i].iBitmap = i;
    buttons[i].idCommand = kToolCommands[i];
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = TBSTYLE_BUTTON;
    // -1: no label text on the button; the tooltips carry the names.
    buttons[i].iString = -1;
  }
  if (BarAtBottom()) {
    SendMessageW(AppState.BarWindow, TB_SETTOOLTIPS, std::size(kMenuBarToolTips),
                 reinterpret_cast<LPARAM>(kMenuBarToolTips));
  } else {
    SendMessageW(AppState.BarWindow, TB_SETTOOLTIPS, std::size(kCommandBarToolTips),
                 reinterpret_cast<LPARAM>(kCommandBarToolTips));
  }
  CommandBar_AddBitmap(AppState.BarWindow, AppState.Instance, kToolBitmapId, kToolCount,
                       kToolImageSize, kToolImageSize);
  SendMessageW(AppState.BarWindow, TB_ADDBUTTONS, kToolCount, reinterpret_cast<LPARAM>(buttons));
}

// The handheld's system 4.21 and later always has the menu bar at the bottom.
bool SystemWantsBarAtBottom() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(&version);
  // Major version first, then minor: 5.0 passes on the major alone, 4.20 fails on the minor.
  return version.dwMajorVersion > 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion >= 21);
}

}  // namespace

// Only exactly 1 counts; any other value selects the top command bar.
bool BarAtBottom() { return AppState.MenuBarOnBottom == 1; }

void CreateBars() {
  // The system can only force the bottom bar; it never clears a 1 already set.
  if (SystemWantsBarAtBottom()) AppState.MenuBarOnBottom = 1;
  if (!(BarAtBottom() ? CreateMenuBar() : CreateCommandBar())) return;
  AddToolButtons();
  // Adornment buttons only in full-screen mode, and only on the top command bar.
  if (FullScreen != 0 && !BarAtBottom()) CommandBar_AddAdornments(AppState.BarWindow, 0, 0);
  CommandBar_Show(AppState.BarWindow, TRUE);
}

HMENU BarMenu(DropDown which) {
  if (AppState.BarWindow == nullptr) return nullptr;
  if (BarAtBottom()) {
    // The bottom bar finds submenus by its button ids, the command bar by position: 0 for File, 1
    // for Go.
    const WORD button = which == DropDown::File ? kFileButton : kGoButton;
    return reinterpret_cast<HMENU>(SendMessageW(AppState.BarWindow, SHCMBM_GETSUBMENU, 0, button));
  }
  return GetSubMenu(CommandBar_GetMenu(AppState.BarWindow, 0), which == DropDown::File ? 0 : 1);
}
