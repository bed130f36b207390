#include "search/matcher.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "text/text_code.h"

namespace {

constexpr int kStar = '*';
constexpr int kAnyOne = '?';
// Bytes outside the table fold above every byte value, each to its own.
constexpr int kUntabled = 0x100;

// Each byte's comparison value: the text code's single-byte font column
// (0 for vowel points and the zero byte).
using FoldTable = std::array<int, 256>;

FoldTable MakeFoldTable() {
  FoldTable table{};
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<BYTE>(code);
    table[code] = textcode::HasTableEntry(byte)
                      ? textcode::kSingleByteColumn[byte - textcode::kFirstTableCode]
                      : kUntabled + code;
  }
  return table;
}

const FoldTable& Folds() {
  static const FoldTable table = MakeFoldTable();
  return table;
}

// Positions are counted from the record text's first byte; -1 means none.
// The pattern is p[0] .. p[m - 1], so a star's remainder is a shorter
// prefix of it and the pattern itself is never changed.
std::ptrdiff_t Match(const BYTE* text, std::ptrdiff_t from, const BYTE* p, std::ptrdiff_t m,
                     int* length) {
  const FoldTable& fold = Folds();
  // The character read first is always compared literally, "*" and "?" too.
  const int first = fold[p[m - 1]];
  for (std::ptrdiff_t t = from; t >= 0; --t) {
    if (fold[text[t]] != first) continue;
    std::ptrdiff_t j = m - 2;
    std::ptrdiff_t s = t - 1;
    bool failed = false;
    while (j >= 0) {
      while (s >= 0 && fold[text[s]] == 0) --s;  // vowel points are stepped over
      const int y = fold[p[j]];
      if (y == kStar) {
        // Nothing after the star: it matches the empty run at once.
        if (j == 0) {
          *length = static_cast<int>(t - s);
          return t;
        }
        // The nearest match of the rest decides; without one the record
        // holds no hit from here on.
        if (s < 0) return -1;
        int rest = 0;
        const std::ptrdiff_t r = Match(text, s, p, j, &rest);
        if (r < 0) return -1;
        *length = static_cast<int>(t - r + rest);
        return t;
      }
      if (s < 0 || (y != kAnyOne && y != fold[text[s]])) {
        failed = true;
        break;
      }
      --j;
      --s;
    }
    if (failed) continue;
    // The vowel points of the last matched letter belong to the hit.
    while (s >= 0 && fold[text[s]] == 0) --s;
    *length = static_cast<int>(t - s);
    return t;
  }
  return -1;
}

}  // namespace

const BYTE* MatchBackward(const BYTE* begin, const BYTE* pattern, const BYTE* from, int* length) {
  const auto m = static_cast<std::ptrdiff_t>(std::strlen(reinterpret_cast<const char*>(pattern)));
  if (m == 0 || from < begin) return nullptr;
  int found = 0;
  const std::ptrdiff_t hit = Match(begin, from - begin, pattern, m, &found);
  if (hit < 0) return nullptr;
  if (length != nullptr) *length = found;
  return begin + hit;
}
