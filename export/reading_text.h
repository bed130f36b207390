// Text code as other programs and screen readers take it: Unicode Hebrew in
// reading order, each presentation form split into its letter and marks.
#pragma once

#include <string>

#include "platform/types.h"

// While it lives, conversions (TextToFont) give Unicode code points whatever
// font is chosen, with the points only where the page shows them (not while
// Hide Vowel Points is on, nor for a single-byte font, which shows letters
// only); SetDirection turns stored right-to-left text into reading order.
// The settings it changes come back when it ends.
class ReadingConversion {
 public:
  ReadingConversion();
  ~ReadingConversion();
  ReadingConversion(const ReadingConversion&) = delete;
  ReadingConversion& operator=(const ReadingConversion&) = delete;

  void SetDirection(bool rightToLeft);

 private:
  std::int32_t base_;
  std::uint32_t flags_;
  std::int32_t hidePoints_;
};

// Appends the code points of the one stored byte at `byte`, converted under
// a ReadingConversion, to `out`; returns how many it appended.
int AppendReadingCodePoints(const BYTE* byte, std::u16string& out);

// n bytes of stored text (a right-to-left run from its last byte) in
// reading order, under a ReadingConversion set to that direction.
std::u16string ReadingText(const BYTE* bytes, int n, bool rightToLeft);
