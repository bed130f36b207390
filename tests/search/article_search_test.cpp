// SearchArticle over small Articles of paragraph records: which record is
// scanned from where, and what a hit may span.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "app/app_state.h"
#include "search/article_search.h"
#include "tests/search/search_text.h"

namespace {

using namespace searchtext;

constexpr BYTE kParagraph = 0xB1;
constexpr BYTE kRule = 0x07;

// Records of (Attr, text in reading order), then the end record and the
// zeros a decompressed Article ends with.
std::string Article(std::initializer_list<std::pair<BYTE, std::string>> records) {
  std::string out;
  for (const auto& [attr, reading] : records) {
    out += static_cast<char>(attr);
    out += '\x40';
    out += Stored(reading);
    out += '\0';
  }
  return out + std::string(3, '\0');
}

void SetSearchString(const std::string& reading) {
  const std::string form = Stored(reading);
  std::memset(AppState.SearchString, 0, sizeof AppState.SearchString);
  std::memcpy(AppState.SearchString, form.data(), form.size());
}

struct Case {
  const char* name;
  std::string pattern;  // reading order
  int start;
  int offset;  // of the hit's last stored byte; 0: none
  int length;
};

// Offsets: record 1 "ab cd" text 2..6 (end 7), record 2 a rule (text 10,
// end 10), record 3 "cd ab" text 13..17 (end 18).
TEST(SearchArticle, ScansRecordsInReadingOrderFromTheStart) {
  const std::string text =
      Article({{kParagraph, "ab cd"}, {kRule, ""}, {kParagraph, "cd ab"}});
  const Case cases[] = {
      {"from the start: the first record's end", "ab", 0, 6, 2},
      {"the second word of record 1", "cd", 0, 3, 2},
      {"from inside record 1", "ab", 5, 14, 2},
      {"from its last byte", "ab", 6, 6, 2},
      {"from the end zero of record 1", "ab", 7, 6, 2},
      {"from the rule record", "ab", 8, 14, 2},
      {"from a record's Attr byte", "cd", 11, 17, 2},
      {"past the last record", "ab", 0xFFFF, 0, 0},
      {"a hit never spans two records", "dc", 0, 0, 0},
      {"a star never reaches the next record", "a*a", 0, 0, 0},
      {"a star within its record", "c*b", 0, 17, 5},
      {"absent", "z", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetSearchString(c.pattern);
    int length = -1;
    const int hit = SearchArticle(Bytes(text), static_cast<std::uint16_t>(c.start), &length);
    EXPECT_EQ(hit, c.offset) << c.name;
    if (c.offset != 0) {
      EXPECT_EQ(length, c.length) << c.name;
    }
  }
}

TEST(SearchArticle, TheEndZeroIsNeverPartOfAHit) {
  // A search form made of a vowel point folds to 0, as the end zero does.
  const std::string text = Article({{kParagraph, "ab"}});
  SetSearchString(kQamats);
  int length = 0;
  EXPECT_EQ(SearchArticle(Bytes(text), 4, &length), 0);
}

}  // namespace
