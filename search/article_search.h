// Searching one Article's paragraph records for AppState.SearchString, and
// where in the current Article a search resumes.
#pragma once

#include "platform/types.h"

// One paragraph record of an Article being searched.
struct RecordSpan {
  RecordSpan* Next;   // the next record, or none for the last
  const BYTE* Start;  // the record's Attr byte; its text begins 2 bytes on
  const BYTE* End;    // the zero byte that ends the record's text
};

// The offset, from `text` (a decompressed Article), of the last stored byte
// of the first hit met from `start` on: the record holding `start` from
// there toward its beginning, then each following record from its end. 0
// when there is none (0 is never a hit: text begins at offset 2); `length`
// receives the hit's length. Records lying past offset 0xFFFF are not
// searched, as no view offset can name them.
std::uint16_t SearchArticle(const BYTE* text, std::uint16_t start, int* length);

// Where the search of the current Article begins: the top line's first
// character in reading order, or just after the hit shown when that hit
// ends on the top line or the view cannot scroll further. 0xFFFF (past
// every Article's end) when the top line lies past the text, and when the
// hit shown ends the Article in reading order.
std::uint16_t SearchStartOffset();
