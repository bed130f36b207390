#include "search/find_next.h"

#include <cstdlib>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "app/page_accessible.h"
#include "platform/msgbox.h"
#include "search/article_search.h"
#include "store/article_store.h"
#include "text/layout.h"
#include "text/paint.h"
#include "text/scroll.h"
#include "text/view.h"

namespace {

struct Hit {
  std::uint16_t offset = 0;  // its last stored byte; 0: none
  int length = 0;
};

Hit Search(const BYTE* text, std::uint16_t start) {
  Hit hit;
  hit.offset = SearchArticle(text, start, &hit.length);
  return hit;
}

int ShowHit(TextView* view, const Hit& hit) {
  ScrollToOffset(view, hit.offset);
  RepaintNow(nullptr);
  view->HitStart = static_cast<std::uint16_t>(hit.offset - hit.length + 1);
  view->HitEnd = static_cast<std::uint16_t>(hit.offset + 1);
  PaintView(view, PaintErase::Erase);
  UpdateBookmarkCheck(CheckMode::Set);
  ShowArticleBanner(view);
  AnnouncePage(AppState.MainWindow, PageCaret::Hit);
  return 1;
}

// The Articles other than the current one, each once, in the order after
// it; a current number outside 1..12 leaves none out.
Hit SearchOtherArticles(TextView* view) {
  const int current = AppState.Lesson;
  for (int step = 1; step <= kArticleCount; ++step) {
    const int number = (current + step - 1) % kArticleCount + 1;
    if (number == current) continue;
    BYTE* text = LoadArticle(number);
    if (text == nullptr) continue;
    const Hit hit = Search(text, 0);
    if (hit.offset == 0) {
      std::free(text);
      continue;
    }
    // A text the view refuses (released by the layout) cannot show its hit.
    if (LayoutArticle(view, text, LayoutMode::Replace) != kLaidOut) continue;
    SelectArticle(static_cast<unsigned>(number));
    return hit;
  }
  return Hit{};
}

}  // namespace

int FindNext(HWND owner) {
  TextView* view = AppState.View;
  // Without a view no hit could be shown (nor its Article taken over).
  if (AppState.SearchString[0] == 0 || view == nullptr) return 0;
  if (view->Text != nullptr) {
    const Hit hit = Search(view->Text, SearchStartOffset());
    if (hit.offset != 0) return ShowHit(view, hit);
  }
  if (const Hit hit = SearchOtherArticles(view); hit.offset != 0) return ShowHit(view, hit);
  if (view->Text != nullptr) {
    const Hit hit = Search(view->Text, 0);
    if (hit.offset != 0) return ShowHit(view, hit);
  }
  MessageBoxW(owner, u"Not Found!", kMainWindowName, MB_OK);
  return 0;
}
