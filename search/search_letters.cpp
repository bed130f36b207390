#include "search/search_letters.h"

namespace {

constexpr char16_t kFirstLetter = 0x05D0;  // alef
constexpr char16_t kLastLetter = 0x05EA;   // tav
constexpr char16_t kMaqaf = 0x05BE;
constexpr BYTE kFirstTextLetter = 0x61;
constexpr char16_t kFirstForm = 0xFB1D;
constexpr char16_t kLastForm = 0xFB4F;

// The characters each presentation form from U+FB1D stands for, in reading
// order, without its marks; {0, 0} for a mark or an unassigned place.
constexpr char16_t kFormLetters[kLastForm - kFirstForm + 1][2] = {
    {0x05D9, 0}, {0, 0},      {0x05D9, 0x05D9}, {0x05E2, 0}, {0x05D0, 0},  // FB1D..FB21
    {0x05D3, 0}, {0x05D4, 0}, {0x05DB, 0},      {0x05DC, 0}, {0x05DD, 0},  // FB22..FB26
    {0x05E8, 0}, {0x05EA, 0}, {u'+', 0},        {0x05E9, 0}, {0x05E9, 0},  // FB27..FB2B
    {0x05E9, 0}, {0x05E9, 0}, {0x05D0, 0},      {0x05D0, 0}, {0x05D0, 0},  // FB2C..FB30
    {0x05D1, 0}, {0x05D2, 0}, {0x05D3, 0},      {0x05D4, 0}, {0x05D5, 0},  // FB31..FB35
    {0x05D6, 0}, {0, 0},      {0x05D8, 0},      {0x05D9, 0}, {0x05DA, 0},  // FB36..FB3A
    {0x05DB, 0}, {0x05DC, 0}, {0, 0},           {0x05DE, 0}, {0, 0},       // FB3B..FB3F
    {0x05E0, 0}, {0x05E1, 0}, {0, 0},           {0x05E3, 0}, {0x05E4, 0},  // FB40..FB44
    {0, 0},      {0x05E6, 0}, {0x05E7, 0},      {0x05E8, 0}, {0x05E9, 0},  // FB45..FB49
    {0x05EA, 0}, {0x05D5, 0}, {0x05D1, 0},      {0x05DB, 0}, {0x05E4, 0},  // FB4A..FB4E
    {0x05D0, 0x05DC},                                                      // FB4F
};

bool Unassigned(char16_t form) {
  return form == 0xFB37 || form == 0xFB3D || form == 0xFB3F || form == 0xFB42 || form == 0xFB45;
}

// Marks that sit on a letter (points, cantillation, dagesh, dots, rafe,
// meteg), and characters that only steer the direction of text.
bool LeftOut(char16_t c) {
  const bool punctuation = c == kMaqaf || c == 0x05C0 || c == 0x05C3 || c == 0x05C6;
  const bool hebrewMark = c >= 0x0591 && c <= 0x05C7 && !punctuation;
  const bool direction = c == 0x034F || (c >= 0x200C && c <= 0x200F) ||
                         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  return hebrewMark || direction || c == 0xFB1E;
}

void Append(std::u16string& out, char16_t c, int base) {
  WCHAR letter = 0;
  if (c >= kFirstLetter && c <= kLastLetter)
    letter = FontLetter(static_cast<BYTE>(kFirstTextLetter + (c - kFirstLetter)), base);
  out += letter != 0 ? letter : c;
}

}  // namespace

WCHAR FontLetter(BYTE letter, int base) {
  const long code = static_cast<long>(base) + (letter - kFirstTextLetter);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code >= 0x20 && code <= 0xFFFF && !surrogate ? static_cast<WCHAR>(code) : 0;
}

std::u16string SearchLetters(const WCHAR* text, int base) {
  std::u16string kept;
  for (; text != nullptr && *text != 0; ++text) {
    const char16_t c = *text;
    if (LeftOut(c)) continue;
    if (c == kMaqaf) {
      kept += u' ';
    } else if (c >= kFirstForm && c <= kLastForm && !Unassigned(c)) {
      const char16_t* letters = kFormLetters[c - kFirstForm];
      // A ligature's letters in display order: the second one first.
      if (letters[1] != 0) Append(kept, letters[1], base);
      if (letters[0] != 0) Append(kept, letters[0], base);
    } else {
      Append(kept, c, base);
    }
  }
  return kept;
}
