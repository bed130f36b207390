// The shell's side of a search: the hit's Article made current, the hit
// brought to the top of the page and highlighted under the title banner, or
// "Not Found!".
#pragma once

#include "search/find_next.h"

// What FindNext is given in the reader (the menus, the tool button, Enter
// and the search dialog).
extern const SearchShell ReaderSearchShell;
