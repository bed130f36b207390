#include "search/matcher.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "text/text_code.h"

namespace {

constexpr int kStar = '*';
constexpr int kAnyOne = '?';
// Bytes outside the table fold above every byte value, each to its own.
constexpr int kUntabled = 0x100;
constexpr std::ptrdiff_t kNoMatch = -2;  // below every position, -1 included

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

// The letter everyday spelling writes for a vowel: bits of the points (and
// of the marked letters and pair codes that hold a holam).
constexpr std::uint8_t kWritesVav = 1;
constexpr std::uint8_t kWritesYod = 2;
using VowelTable = std::array<std::uint8_t, 256>;

VowelTable MakeVowelTable() {
  VowelTable table{};
  for (const BYTE code : {textcode::kHolam, textcode::kQubuts, textcode::kHatafQamats,
                          textcode::kVavHolam, textcode::kLamedDageshHolam, textcode::kLamedHolam})
    table[code] = kWritesVav;
  table[textcode::kHiriq] = kWritesYod;
  return table;
}

const VowelTable& Vowels() {
  static const VowelTable table = MakeVowelTable();
  return table;
}

int FoldedVav() { return Folds()[textcode::kVav]; }
int FoldedYod() { return Folds()[textcode::kYod]; }

// Whether everyday spelling could have added a letter of the pattern: a ו
// or י anywhere but in the place read first.
bool MayHoldExtraLetters(const BYTE* p, std::ptrdiff_t m) {
  const FoldTable& fold = Folds();
  const int vav = FoldedVav(), yod = FoldedYod();
  for (std::ptrdiff_t j = 0; j + 1 < m; ++j)
    if (fold[p[j]] == vav || fold[p[j]] == yod) return true;
  return false;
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

// The match with everyday spelling. Where a pattern letter may be left out,
// the book's letter is tried first, so a hit of the plain comparison is met
// first. Each place where both ways are open (book letter, pattern place)
// is worked out once: a failure is remembered, and a success ends the
// search. Ends are the positions below the hit (-1 at the
// record's start), or kNoMatch.
class EverydayMatch {
 public:
  EverydayMatch(const BYTE* text, std::ptrdiff_t from, const BYTE* p, std::ptrdiff_t m)
      : text_(text), from_(from), p_(p), m_(m) {}

  // The first position from `from` down to just above `floor` where p[0] ..
  // p[top] matches; its length in `length`. -1 when none.
  std::ptrdiff_t Find(std::ptrdiff_t from, std::ptrdiff_t floor, std::ptrdiff_t top, int* length) {
    const FoldTable& fold = fold_;
    const BYTE* text = text_;
    const int first = fold[p_[top]];
    for (std::ptrdiff_t t = from; t > floor; --t) {
      if (fold[text[t]] != first) continue;
      const std::ptrdiff_t end = Rest(top - 1, t, false);
      if (end == kNoMatch) continue;
      *length = static_cast<int>(t - end);
      return t;
    }
    return -1;
  }

 private:
  // The first byte below the book letter at `letter` that is no vowel point.
  std::ptrdiff_t Below(std::ptrdiff_t letter) const {
    std::ptrdiff_t s = letter - 1;
    while (s >= 0 && fold_[text_[s]] == 0) --s;
    return s;
  }

  // p[0] .. p[j] after the book letter at `letter`, which p[j + 1] matched
  // unless `leftOut` (p[j + 1] was then left out after it). Goes on without
  // recursion while only one way is open.
  std::ptrdiff_t Rest(std::ptrdiff_t j, std::ptrdiff_t letter, bool leftOut) {
    for (;; --j) {
      const std::ptrdiff_t s = Below(letter);
      if (j < 0) return s;
      const int y = fold_[p_[j]];
      if (y == kStar) return Star(j, s);
      const bool literal = s >= 0 && (y == kAnyOne || y == fold_[text_[s]]);
      const bool skip = !leftOut && MayBeLeftOut(j, y, letter);
      if (literal && skip) return Branch(j, letter, s);
      if (!literal && !skip) return kNoMatch;
      leftOut = !literal;
      if (literal) letter = s;
    }
  }

  // Both ways are open at p[j]: the book's letter at s first, then p[j]
  // left out after the letter at `letter`.
  std::ptrdiff_t Branch(std::ptrdiff_t j, std::ptrdiff_t letter, std::ptrdiff_t s) {
    const std::size_t key = static_cast<std::size_t>(letter) * static_cast<std::size_t>(m_) +
                            static_cast<std::size_t>(j);
    if (!failed_.empty() && failed_[key]) return kNoMatch;
    std::ptrdiff_t end = Rest(j - 1, s, false);
    if (end == kNoMatch) end = Rest(j - 1, letter, true);
    if (end == kNoMatch) {
      if (failed_.empty())
        failed_.assign((static_cast<std::size_t>(from_) + 1) * static_cast<std::size_t>(m_), false);
      failed_[key] = true;
    }
    return end;
  }

  // A star at p[j] with the text going on at s: the nearest match of the
  // rest. A search of the rest that found nothing from some place down is
  // never repeated below that place.
  std::ptrdiff_t Star(std::ptrdiff_t j, std::ptrdiff_t s) {
    if (j == 0) return s;  // nothing after the star: the empty run
    if (searchedDownTo_.empty()) searchedDownTo_.assign(static_cast<std::size_t>(m_), -1);
    std::ptrdiff_t& searched = searchedDownTo_[static_cast<std::size_t>(j)];
    if (s <= searched) return kNoMatch;
    int rest = 0;
    const std::ptrdiff_t r = Find(s, searched, j - 1, &rest);
    if (r < 0) {
      searched = s;
      return kNoMatch;
    }
    return r - rest;
  }

  // Whether p[j], folded y, may stand for no letter of the book right after
  // the book letter at `letter`, matched by p[j + 1].
  bool MayBeLeftOut(std::ptrdiff_t j, int y, std::ptrdiff_t letter) const {
    std::uint8_t writes = 0;
    if (y == vav_) writes = kWritesVav;
    else if (y == yod_) writes = kWritesYod;
    else return false;
    if (fold_[p_[j + 1]] == y && fold_[text_[letter]] == y) return true;  // וו, יי
    std::uint8_t vowels = vowels_[text_[letter]];
    for (std::ptrdiff_t s = letter - 1; s >= 0 && fold_[text_[s]] == 0; --s)
      vowels |= vowels_[text_[s]];
    return (vowels & writes) != 0;
  }

  const FoldTable& fold_ = Folds();
  const VowelTable& vowels_ = Vowels();
  const int vav_ = FoldedVav();
  const int yod_ = FoldedYod();
  const BYTE* text_;
  std::ptrdiff_t from_;
  const BYTE* p_;
  std::ptrdiff_t m_;
  std::vector<bool> failed_;  // branches (book letter, pattern place) that fail; made when needed
  std::vector<std::ptrdiff_t> searchedDownTo_;  // by star place: nothing found from there down
};

}  // namespace

const BYTE* MatchBackward(const BYTE* begin, const BYTE* pattern, const BYTE* from, int* length,
                          Spelling spelling) {
  const auto m = static_cast<std::ptrdiff_t>(std::strlen(reinterpret_cast<const char*>(pattern)));
  if (m == 0 || from < begin) return nullptr;
  int found = 0;
  std::ptrdiff_t hit = -1;
  if (spelling == Spelling::Everyday && MayHoldExtraLetters(pattern, m))
    hit = EverydayMatch(begin, from - begin, pattern, m).Find(from - begin, -1, m - 1, &found);
  else
    hit = Match(begin, from - begin, pattern, m, &found);
  if (hit < 0) return nullptr;
  if (length != nullptr) *length = found;
  return begin + hit;
}
