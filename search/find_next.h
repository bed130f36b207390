// Search Again: the next place in the book that holds AppState.SearchString.
// The search finds; the shell shows what it found.
#pragma once

#include <cstdint>

#include "platform/types.h"

// What the shell does with the outcome of a search.
struct SearchShell {
  // The hit lies in Article `number`, whose text the view has just taken
  // over: it becomes the current Article.
  void (*AdoptArticle)(unsigned number);
  // Shows the hit in the view: `offset` is its last stored byte, `length`
  // its length in stored bytes.
  void (*ShowHit)(std::uint16_t offset, int length);
  // The book holds no hit: says so in a box owned by `owner`.
  void (*ShowNotFound)(HWND owner);
};

// Searches the current Article from where the reader left off, then the
// Articles after it (12 wrapping to 1), then the current Article from its
// beginning. A hit in another Article is laid out in the view and adopted
// through `shell`; the first hit is then shown through it. 1 when a hit was
// shown; 0 when the search string is empty or there is no view (nothing
// shown), or when the book holds no hit (ShowNotFound; nothing else
// changes).
int FindNext(HWND owner, const SearchShell& shell);
