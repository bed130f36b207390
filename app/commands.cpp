/*
 * Turns a command id into its action and keeps two menu check marks in step with the reader's
 * state. DispatchCommand routes each id to a small helper here or straight to navigation, search,
 * copy, reading-option and dialog code; the helpers read and write the AppState fields shared with
 * the rest of the reader. SetMenuCheck is the one place that reads or sets a mark, and the Update
 * functions pair it with the File or Go menu from BarMenu, so they reach a mark only once the bar
 * exists.
 */
#include "app/commands.h"

#include "app/app_state.h"
#include "app/bars.h"
#include "app/navigation.h"
#include "app/reading_options.h"
#include "app/search_shell.h"
#include "dialogs/about_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/open_url.h"
#include "export/plain_text.h"
#include "index/index_dialog.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "search/search_dialog.h"
#include "settings/bookmarks.h"
#include "text/convert.h"
#include "text/paint.h"
#include "text/view.h"

namespace {

void ToggleReverse() {
  UpdateReverseCheck(CheckMode::Toggle);
  // Reversal changes how the text is drawn, so the whole view is repainted with an erase.
  PaintView(AppState.View, PaintErase::Erase);
}

// Choose Section: goes to the Article chosen when it is another one.
void ChooseArticle(HWND window) {
  const std::uint16_t chosen =
      ChooseSection(AppState.Instance, AppState.MainWindow, AppState.Lesson, &AppState.Font);
  // 0 is taken as no choice; picking the current Article does nothing, so the page keeps its
  // position.
  if (chosen != 0 && chosen != AppState.Lesson) GoToArticle(window, chosen);
}

// The dialog searches as it closes, shown by the shell; its result tells
// nothing more.
void SearchDialog(HWND window) {
  DialogBoxParamW(AppState.Instance, MAKEINTRESOURCEW(kSearchDialogTemplate), window,
                  SearchDialogProc, reinterpret_cast<LPARAM>(&ReaderSearchShell));
}

// The view takes the new font only after OK.
void ChooseReadingFont(HWND window) {
  // SetViewFont gets the same AppState.Font record the chooser was handed.
  if (ChooseFont(AppState.Instance, window, AppState.Font) == IDOK)
    SetViewFont(AppState.View, &AppState.Font);
}

void ToggleCurrentBookmark() {
  // The mark is then set from IsBookmarked rather than flipped, so it follows the stored state
  // after the change.
  ToggleBookmark(IsBookmarked());
  UpdateBookmarkCheck(CheckMode::Set);
}

}  // namespace

int DispatchCommand(HWND window, WPARAM wParam) {
  // Only the low word is read, so menu items, tool buttons and keys that share an id run the same
  // action.
  switch (LOWORD(wParam)) {
    case kCmdIndex:
    case kCmdChooseArticle: ChooseArticle(window); return 0;
    case kCmdNextArticle: NextArticle(window); return 0;
    case kCmdPreviousArticle: PreviousArticle(window); return 0;
    case kCmdSearch: SearchDialog(window); return 0;
    case kCmdSearchAgain: FindNext(window, ReaderSearchShell); return 0;
    case kCmdReverse: ToggleReverse(); return 0;
    case kCmdBookmark: ToggleCurrentBookmark(); return 0;
    case kCmdExit: DestroyWindow(window); return 0;
    case kCmdCopy: CopyArticle(AppState.View, CopyMode::Replace); return 0;
    case kCmdAppend: CopyArticle(AppState.View, CopyMode::Append); return 0;
    case kCmdCopyWithoutPoints:
      CopyArticle(AppState.View, CopyMode::Replace, CopyPoints::Drop);
      return 0;
    case kCmdNightColours: UpdateNightColours(CheckMode::Toggle); return 0;
    case kCmdHidePoints: UpdateHidePoints(CheckMode::Toggle); return 0;
    case kCmdZoomIn: ZoomReadingFont(ZoomStep::Larger); return 0;
    case kCmdZoomOut: ZoomReadingFont(ZoomStep::Smaller); return 0;
    case kCmdZoomReset: ResetReadingFontSize(); return 0;
    case kCmdCheckForUpdates: CheckForUpdates(window); return 0;
    case kCmdAbout: ShowAboutBox(AppState.Instance, window); return 0;
    case kCmdFont: ChooseReadingFont(window); return 0;
    // 1 makes MainWndProc pass the message on to DefWindowProcW.
    default: return 1;
  }
}

int SetMenuCheck(HMENU menu, CheckMode mode, UINT id, int wanted) {
  // Any non-zero `wanted` becomes 1, so the return value is always 0 or 1.
  int state = wanted != 0 ? 1 : 0;
  if (mode == CheckMode::Toggle) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE;
    // FALSE: the item is found by command id. If the read fails, fState stays 0 and the item ends
    // up checked.
    GetMenuItemInfoW(menu, id, FALSE, &item);
    state = (item.fState & MFS_CHECKED) != 0 ? 0 : 1;
  }
  CheckMenuItem(menu, id, MF_BYCOMMAND | (state != 0 ? MF_CHECKED : MF_UNCHECKED));
  return state;
}

void UpdateBookmarkCheck(CheckMode mode) {
  SetMenuCheck(BarMenu(DropDown::Go), mode, kCmdBookmark, IsBookmarked());
}

void UpdateReverseCheck(CheckMode mode) {
  const int on = SetMenuCheck(BarMenu(DropDown::File), mode, kCmdReverse,
                              (AppState.Flags & kReverseFlag) != 0);
  // The bit copies the mark's returned state, so after Toggle the menu decides the Flags, and Set
  // rewrites the bit with its own value.
  AppState.Flags = on != 0 ? AppState.Flags | kReverseFlag : AppState.Flags & ~kReverseFlag;
}
