// Search Again: the next place in the book that holds AppState.SearchString,
// shown in the reading view. The search engine provides it.
#pragma once

#include "platform/types.h"

// Shows the next hit and returns 1; returns 0 when the search string is
// empty (nothing shown) or the book holds no hit ("Not Found!" in a box
// owned by `owner`; nothing else changes).
int FindNext(HWND owner);
