// Search Again: the next place in the book that holds AppState.SearchString,
// shown in the reading view.
#pragma once

#include "platform/types.h"

// Searches the current Article from where the reader left off, then the
// Articles after it (12 wrapping to 1), then the current Article from its
// beginning, and shows the first hit: its Article made current, its line
// brought to the top, the hit highlighted and the title banner drawn. 1 when
// a hit was shown; 0 when the search string is empty or there is no view
// (nothing shown), or when the book holds no hit ("Not Found!" in a box
// owned by `owner`; nothing else changes).
int FindNext(HWND owner);
