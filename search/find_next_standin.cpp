// Stands in for the search engine until it joins this tree, which then
// replaces this file: it finds nothing.
#include "app/app_state.h"
#include "platform/msgbox.h"
#include "search/find_next.h"

int FindNext(HWND owner) {
  if (AppState.SearchString[0] == 0) return 0;
  MessageBoxW(owner, u"Not Found!", u"Kestro (Vowels)", MB_OK);
  return 0;
}
