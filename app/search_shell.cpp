#include "app/search_shell.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "app/page_accessible.h"
#include "platform/msgbox.h"
#include "text/paint.h"
#include "text/scroll.h"
#include "text/view.h"

namespace {

// The hit's line goes to the top, the page is painted at once, then again
// with the hit highlighted; the Bookmark mark follows the Article and the
// banner names it; a screen reader's caret moves to the hit.
void ShowHit(std::uint16_t offset, int length) {
  TextView* view = AppState.View;
  ScrollToOffset(view, offset);
  RepaintNow(nullptr);
  view->HitStart = static_cast<std::uint16_t>(offset - length + 1);
  view->HitEnd = static_cast<std::uint16_t>(offset + 1);
  PaintView(view, PaintErase::Erase);
  UpdateBookmarkCheck(CheckMode::Set);
  ShowArticleBanner(view);
  AnnouncePage(AppState.MainWindow, PageCaret::Hit);
}

void ShowNotFound(HWND owner) { MessageBoxW(owner, u"Not Found!", kMainWindowName, MB_OK); }

}  // namespace

const SearchShell ReaderSearchShell = {SelectArticle, ShowHit, ShowNotFound};
