/*
 * Converts bytes of stored text into Unicode for readers outside the page. ReadingConversion saves
 * the font base, flags and Hide Vowel Points setting, switches them for Unicode output while it
 * lives, and puts them back in its destructor. AppendReadingCodePoints converts one byte through
 * TextToFont and splits presentation forms. ReadingText walks a run byte by byte in reading order.
 */
#include "export/reading_text.h"

#include "app/app_state.h"
#include "export/rtf.h"
#include "text/convert.h"

ReadingConversion::ReadingConversion()
    : base_(AppState.Font.FontAsciiBase), flags_(AppState.Flags), hidePoints_(AppState.HidePoints) {
  const bool pagePointed = base_ == kUnicodeBase && hidePoints_ == 0;
  AppState.Font.FontAsciiBase = kUnicodeBase;
  AppState.HidePoints = pagePointed ? 0 : 1;
}

ReadingConversion::~ReadingConversion() {
  AppState.Font.FontAsciiBase = base_;
  AppState.Flags = flags_;
  AppState.HidePoints = hidePoints_;
}

void ReadingConversion::SetDirection(bool rightToLeft) {
  // Built from the saved flags each time, so repeated calls never pile up and the destructor's
  // restore stays exact.
  AppState.Flags = rightToLeft ? (flags_ | kReverseFlag) : (flags_ & ~kReverseFlag);
}

int AppendReadingCodePoints(const BYTE* byte, std::u16string& out) {
  const WCHAR* converted = TextToFont(byte, 1, &ConvBuffer, nullptr);
  // A byte that does not convert adds nothing and counts 0.
  if (converted == nullptr) return 0;
  const std::size_t before = out.size();
  for (const WCHAR* unit = converted; *unit != 0; ++unit) {
    const FormDecomposition* form = DecomposeForm(*unit);
    if (form == nullptr) {
      out.push_back(*unit);
      continue;
    }
    for (WCHAR part : form->parts)
      if (part != 0) out.push_back(part);
  }
  return static_cast<int>(out.size() - before);
}

std::u16string ReadingText(const BYTE* bytes, int n, bool rightToLeft) {
  std::u16string text;
  // Right to left with n = 3 takes the bytes at 2, 1, 0.
  for (int k = 0; k < n; ++k) AppendReadingCodePoints(bytes + (rightToLeft ? n - 1 - k : k), text);
  return text;
}
