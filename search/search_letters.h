// What the search field keeps of the text that reaches it (typed, pasted or
// tapped): the letters a search compares, in the reading font's code points.
#pragma once

#include <string>

#include "platform/types.h"

// `text` with the Hebrew vowel points, cantillation marks, dagesh, shin and
// sin dots, rafe and the invisible direction marks left out, a maqaf as a
// space, and the Hebrew letters (U+05D0..U+05EA) and presentation forms
// (U+FB1D..U+FB4F) as the letters of a font addressed at `base` (a
// ligature as its two letters, in the order of `text`: display order).
// Every other character stays as it is.
std::u16string SearchLetters(const WCHAR* text, int base);

// Text-code letter `letter` (0x61..0x7B) in a font addressed at `base`; 0
// when that lies outside the characters a field can hold.
WCHAR FontLetter(BYTE letter, int base);
