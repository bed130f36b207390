// Article and index sources into records and entries, and their faults.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/kestro-book/book_source.h"
#include "tools/kestro-book/utf8.h"

namespace {

using Bytes = std::vector<BYTE>;

// Passed as the name that the diagnostics begin with; the tests hand over the source text
// directly.
const std::string kPath = "res/book/article05.txt";

// All diagnostics, one per line, for failure messages.
std::string Joined(const Diagnostics& errors) {
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  return all;
}

TEST(CompileArticle, TitleParagraphsAndEndRecord) {
  // A byte-order mark, CRLF line ends, blank lines and spaces at the ends.
  const std::string source = "\xEF\xBB\xBFשָׁלוֹם (בַּיִת)\r\n\r\nא. לֹא כָּךְ.  \r\n   \nב. אוֹר\n";
  Diagnostics errors;
  const Bytes article = CompileArticle(kPath, source, errors);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  // Compared whole, so any change in how the byte-order mark, CR, blank lines, trailing spaces or
  // the text code are handled shows here.
  const Bytes expected = {
      0xDC, 0x00, '(', 123, 21, 106, 23, 69, ')', ' ', 110, 88, 109, 22, 65, 0,
      0xB1, 0x80, '.', 18, 22, 78, ' ', 97, 90, ' ', '.', 97, 0,
      0xB1, 0x80, 121, 88, 97, ' ', '.', 98, 0,
      0, 0, 0};
  EXPECT_EQ(article, expected);
}

// Only the first diagnostic is compared; the rest are shown through Joined when a case fails.
struct FaultCase {
  const char* name;
  std::string source;
  std::string message;  // the first one reported
};

TEST(HebrewNumeral, OfParagraphNumbers) {
  // Includes 15 and 16 as טו and טז rather than yod with he or vav, the same in later hundreds
  // (115, 515), and 800 as two tavs.
  const std::pair<int, std::u32string> cases[] = {
      {1, U"א"},    {9, U"ט"},    {10, U"י"},    {11, U"יא"},   {14, U"יד"},
      {15, U"טו"},  {16, U"טז"},  {17, U"יז"},   {19, U"יט"},   {20, U"כ"},
      {21, U"כא"},  {30, U"ל"},   {45, U"מה"},   {99, U"צט"},   {100, U"ק"},
      {115, U"קטו"}, {116, U"קטז"}, {400, U"ת"}, {515, U"תקטו"}, {800, U"תת"},
  };
  for (const auto& [n, numeral] : cases) EXPECT_EQ(HebrewNumeral(n), numeral) << n;
}

// A title and `count` paragraphs numbered as the book numbers them.
std::string NumberedArticle(int count) {
  // The title line, then paragraph n as its numeral in UTF-8 followed by ". " and one word, one
  // paragraph per line.
  std::string source = "כּוֹתֶרֶת\n";
  for (int n = 1; n <= count; ++n) {
    for (char32_t c : HebrewNumeral(n)) AppendUtf8(source, c);
    source += ". אוֹר\n";
  }
  return source;
}

// The indent byte of each paragraph record (the records after the title).
std::vector<BYTE> ParagraphIndents(const Bytes& article) {
  std::vector<BYTE> indents;
  // Walks the zero-terminated records, taking the byte at pos + 1 of each record as its indent and
  // skipping the title record at pos 0; it stops at a record whose first byte is zero or when
  // fewer than two bytes are left.
  for (std::size_t pos = 0; pos + 1 < article.size() && article[pos] != 0;) {
    if (pos > 0) indents.push_back(article[pos + 1]);
    // The search starts past the two leading bytes, so a zero indent byte is not taken as the
    // record's end.
    std::size_t end = pos + 2;
    while (end < article.size() && article[end] != 0) ++end;
    pos = end + 1;
  }
  return indents;
}

TEST(CompileArticle, NumbersPastTenAreTwoLettersAndAllHangAlike) {
  // 1, 10, 11 and 16 paragraphs: the last single-letter number, the first two-letter one and 16;
  // every paragraph must get the same indent byte.
  for (int count : {1, 10, 11, 16}) {
    Diagnostics errors;
    const Bytes article = CompileArticle(kPath, NumberedArticle(count), errors);
    EXPECT_TRUE(errors.empty()) << count << "\n" << Joined(errors);
    EXPECT_EQ(ParagraphIndents(article), std::vector<BYTE>(count, 0x80)) << count;
  }
  // Paragraph 16 "טז. אוֹר" in display order: the number last.
  Diagnostics errors;
  const Bytes article = CompileArticle(kPath, NumberedArticle(16), errors);
  // The last eleven bytes: the tail of the final paragraph record with its terminator, and the
  // three closing zeros.
  const Bytes last = {121, 88, 97, ' ', '.', 103, 105, 0, 0, 0, 0};
  ASSERT_GE(article.size(), last.size());
  EXPECT_EQ(Bytes(article.end() - static_cast<long>(last.size()), article.end()), last);
}

TEST(CompileArticle, Faults) {
  const std::string tooMany = NumberedArticle(99) + "ק. אוֹר\n";
  const std::string eleventh = NumberedArticle(10);
  // One paragraph of 70000 periods takes the compiled Article past 65535; the message gives the
  // compiled size, 70019.
  const std::string huge = "כּוֹתֶרֶת\nא. " + std::string(70000, '.') + "\n";
  // Columns count characters from 1 and a tab moves to column 9: in "\tא. א\xFF" the bad byte is
  // at 9 + 4 = 13.
  const FaultCase cases[] = {
      {"no title", "\nא. אוֹר\n", kPath + ":1:1: the title is missing"},
      {"empty file", "", kPath + ":1:1: the title is missing"},
      {"no paragraphs", "כּוֹתֶרֶת\n\n", kPath + ": the Article has no paragraphs"},
      {"paragraph without its number", "כּוֹתֶרֶת\nאוֹר\n",
       kPath + ":2:2: paragraph 1 must begin with its number \"א. \""},
      {"spaces before a wrong number", "כּוֹתֶרֶת\n   אוֹר\n",
       kPath + ":2:5: paragraph 1 must begin with its number \"א. \""},
      {"a tab before a wrong number", "כּוֹתֶרֶת\n\tאוֹר\n",
       kPath + ":2:10: paragraph 1 must begin with its number \"א. \""},
      {"number cut short after spaces", "כּוֹתֶרֶת\n  א.\n",
       kPath + ":2:5: paragraph 1 must begin with its number \"א. \""},
      {"numbers out of order", "כּוֹתֶרֶת\nא. אוֹר\nג. אוֹר\n",
       kPath + ":3:1: paragraph 2 must begin with its number \"ב. \""},
      {"pointed number", "כּוֹתֶרֶת\nאָ. אוֹר\n",
       kPath + ":2:2: paragraph 1 must begin with its number \"א. \""},
      {"number without its space", "כּוֹתֶרֶת\nא.אוֹר\n",
       kPath + ":2:3: paragraph 1 must begin with its number \"א. \""},
      {"eleventh numbered kaf", eleventh + "כ. אוֹר\n",
       kPath + ":12:1: paragraph 11 must begin with its number \"יא. \""},
      {"twelfth without its second letter", eleventh + "יא. אוֹר\nי. אוֹר\n",
       kPath + ":13:2: paragraph 12 must begin with its number \"יב. \""},
      {"fifteenth as yod he", NumberedArticle(14) + "יה. אוֹר\n",
       kPath + ":16:1: paragraph 15 must begin with its number \"טו. \""},
      {"more than 99 paragraphs", tooMany, kPath + ":101:1: more than 99 paragraphs"},
      {"invalid UTF-8", "כּוֹתֶרֶת\nא. א\xFF\n", kPath + ":2:5: invalid UTF-8"},
      {"invalid UTF-8 after a tab", "כּוֹתֶרֶת\n\tא. א\xFF\n", kPath + ":2:13: invalid UTF-8"},
      {"character in a paragraph", "כּוֹתֶרֶת\nא. שָׁלוֹם 2\n",
       kPath + ":2:12: U+0032 cannot be written in the text code"},
      {"larger than 65535 bytes", huge, kPath + ": the Article is 70019 bytes, more than 65535"},
  };
  for (const FaultCase& c : cases) {
    Diagnostics errors;
    CompileArticle(kPath, c.source, errors);
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_EQ(errors[0], c.message) << c.name << "\n" << Joined(errors);
  }
}

// `count` copies of the same one-word label, one per line.
std::string Labels(int count) {
  std::string source;
  for (int i = 0; i < count; ++i) source += "חֹדֶשׁ\n";
  return source;
}

TEST(CompileIndex, TwelveEntriesThenFiveZeros) {
  Diagnostics errors;
  // A blank line after the first label is not counted, since twelve labels around it compile
  // without error.
  const Bytes index = CompileIndex("res/book/index.txt", "אָב\n\n" + Labels(11), errors);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  // The first entry is 8 bytes and each of the other eleven is 10, followed by five zero bytes: 8
  // + 110 + 5 = 123 in all.
  const Bytes first = {0x01, 0x40, 0x81, 1, 98, 22, 97, 0};
  ASSERT_GE(index.size(), first.size());
  EXPECT_EQ(Bytes(index.begin(), index.begin() + 8), first);
  const Bytes last = {0x0C, 0x40, 0x81, 1, 65, 25, 100, 31, 104, 0, 0, 0, 0, 0, 0};
  ASSERT_GE(index.size(), last.size());
  EXPECT_EQ(Bytes(index.end() - static_cast<long>(last.size()), index.end()), last);
  EXPECT_EQ(index.size(), 8 + 11 * 10 + 5u);
}

TEST(CompileIndex, NeedsExactlyTwelveLabels) {
  // Too few is found only at the end, with no line; too many at the thirteenth line; a Latin
  // letter where it stands.
  const FaultCase cases[] = {
      {"eleven", Labels(11), "res/book/index.txt: 11 labels, twelve needed"},
      {"thirteen", Labels(13), "res/book/index.txt:13:1: more than twelve labels"},
      {"bad character", Labels(2) + "x\n" + Labels(9),
       "res/book/index.txt:3:1: U+0078 cannot be written in the text code"},
  };
  for (const FaultCase& c : cases) {
    Diagnostics errors;
    CompileIndex("res/book/index.txt", c.source, errors);
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_EQ(errors[0], c.message) << c.name;
  }
}

}  // namespace
