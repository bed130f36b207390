// The matcher over one record: what a search form finds, and where, with
// the book's letters alone and with everyday spelling.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "search/matcher.h"
#include "tests/search/search_text.h"

namespace {

using namespace searchtext;

struct Case {
  const char* name;
  std::string text;     // reading order
  std::string pattern;  // reading order
  int start;            // first reading-order byte of the hit; -1: no hit
  int length;
};

// Letters: a alef, b bet, c gimel, d dalet, k final kaf, l kaf, m lamed,
// n final mem, o mem, r samekh, z shin, { tav; A shin with shin dot, E bet
// with dagesh, N kaf with dagesh, Z lamed with holam.
const Case kCases[] = {
    {"plain word", "zb{", "zb{", 0, 3},
    {"points and dots in the text are skipped", std::string("A") + kQamats + "b" + kPatah + "{",
     "zb{", 0, 5},
    {"the hit takes the points of its last letter", std::string("A") + kQamats + "b" + kPatah + " d",
     "zb", 0, 4},
    {"a hit later in the record", std::string("dd zb") + kSheva, "zb", 3, 3},
    {"the first hit in reading order", "zb zb", "zb", 0, 2},
    {"a letter matches it with dagesh", std::string("rE") + kQamats, "rb", 0, 3},
    {"a letter with dagesh is matched by its plain letter", "zb", "zE", 0, 2},
    {"final kaf matches the pair code", std::string("om") + kFinalKafQamats, "omk", 0, 3},
    {"lamed matches the lamed pair code", "Zr", "mr", 0, 2},
    {"kaf does not match final kaf", "ol", "ok", -1, 0},
    {"final kaf does not match kaf", "ok", "ol", -1, 0},
    {"final mem does not match mem", "an", "ao", -1, 0},
    {"? matches one letter", "acb", "a?b", 0, 3},
    {"? matches a letter and its point", std::string("ac") + kHolam + "b", "a?b", 0, 4},
    {"? never matches a point alone", std::string("a") + kQamats + "b", "a?b", -1, 0},
    {"? matches a plain character", "a.b", "a?b", 0, 3},
    {"* takes the nearest match of the rest", "abdcd", "a*d", 0, 3},
    {"* may match the empty run", "ad", "a*d", 0, 2},
    {"* with the rest's points", std::string("abc") + kPatah + " c", "a*c", 0, 4},
    {"* fails when the rest does not follow", "dcab", "a*c", -1, 0},
    {"a trailing * ends the hit at its letter", "abc", "ab*", 0, 2},
    {"a trailing * at the record's end", std::string("ab") + kQamats, "ab*", 0, 3},
    {"a first * is literal", "*b", "*b", 0, 2},
    {"a first * matches no other character", "xb", "*b", -1, 0},
    {"a first ? is literal", "?b", "?b", 0, 2},
    {"a first ? matches no other character", "xb", "?b", -1, 0},
    {"one space matches one space", "a b", "a b", 0, 3},
    {"one space does not match two", "a  b", "a b", -1, 0},
    {"a byte outside the table matches itself", "a\x80", "a\x80", 0, 2},
    {"a byte outside the table is not a folded letter", "\xe0", "a", -1, 0},
    {"the pattern longer than the record", "ab", "abc", -1, 0},
};

void ExpectCase(const Case& c, Spelling spelling) {
  SCOPED_TRACE(c.name);
  const std::string text = Stored(c.text);
  const std::string pattern = Stored(c.pattern);
  const BYTE* begin = Bytes(text);
  int length = -1;
  const BYTE* hit = MatchBackward(begin, Bytes(pattern), begin + text.size() - 1, &length, spelling);
  if (c.start < 0) {
    EXPECT_EQ(hit, nullptr);
    return;
  }
  ASSERT_NE(hit, nullptr);
  const auto last = static_cast<int>(text.size()) - 1 - c.start;  // stored position
  EXPECT_EQ(hit - begin, last);
  EXPECT_EQ(length, c.length);
}

// Every case holds for the book's letters alone and for everyday spelling.
TEST(MatchBackward, Cases) {
  for (const Case& c : kCases) {
    ExpectCase(c, Spelling::Letters);
    ExpectCase(c, Spelling::Everyday);
  }
}

// More letters: e he, f vav, h het, j yod, q nun, s ayin, u pe, w tsadi,
// y resh; I vav with dagesh, S pe with dagesh, X vav with holam.
std::string P(std::initializer_list<const char*> parts) {
  std::string joined;
  for (const char* part : parts) joined += part;
  return joined;
}
const std::string kMonth = P({"h", kHolam, "d", kSegol, "A"});                 // חֹדֶשׁ
const std::string kNew = P({"h", kQamats, "d", kQamats, "A"});                 // חָדָשׁ
const std::string kBooths = P({"r", kQubuts, "N", "X", "{"});                  // סֻכּוֹת
const std::string kHanukka = P({"h", kHatafPatah, "q", kQubuts, "N", kQamats, "e"});  // חֲנֻכָּה
const std::string kTheMonths =
    P({"e", kSegol, "h", kHatafQamats, "d", kQamats, "A", kHiriq, "j", "n"});  // הֶחֳדָשִׁים
const std::string kCommandment = P({"o", kHiriq, "w", kSheva, "f", kQamats, "e"});  // מִצְוָה
const std::string kAtonement =
    P({"e", kPatah, "N", kHiriq, "S", "I", "y", kHiriq, "j", "n"});  // הַכִּפּוּרִים
const std::string kBirds = P({"w", kHiriq, "S", kHatafQamats, "y", kHiriq, "j", "n"});  // צִפֳּרִים

const Case kEverydayCases[] = {
    {"ו after holam", kMonth, "hfdz", 0, 5},
    {"ו after qubuts, and the book's וֹ", kBooths, "rflf{", 0, 5},
    {"ו after qubuts in a longer word", kHanukka, "hqfle", 0, 7},
    {"ו after hataf qamats", kTheMonths, "ehfdzjn", 0, 10},
    {"י after hiriq, twice", kAtonement, "eljufyjn", 0, 10},
    {"י after hiriq and ו after hataf qamats", kBirds, "wjufyjn", 0, 8},
    {"וו for the book's one ו", kCommandment, "owffe", 0, 7},
    {"יי for the book's one י", P({"b", "j", "{"}), "bjj{", 0, 3},
    {"qamats takes no ו", kNew, "hfdz", -1, 0},
    {"holam takes no י", kMonth, "hjdz", -1, 0},
    {"hiriq takes no ו", kCommandment, "ofwfe", -1, 0},
    {"one letter at most after a letter", kMonth, "hffdz", -1, 0},
    {"ו where the book writes ו after holam", P({"h", kHolam, "f", "d"}), "hfd", 0, 4},
    {"ו of vav with holam", P({"h", "X", "d"}), "hfd", 0, 3},
    {"a left-out ו ends the word", kBooths, "rf", 0, 2},
    {"the letter read first is never left out", kMonth, "fdz", -1, 0},
    {"? after a left-out ו", kMonth, "hf?z", 0, 5},
    {"? before an optional ו", kMonth, "?fdz", -1, 0},
    {"? matches a book letter after a holam", P({"h", kHolam, "f", "d"}), "h?d", 0, 4},
    {"* after a left-out ו", kMonth, "hf*z", 0, 5},
    {"* at the end after a left-out ו", kMonth, "hf*", 0, 2},
    {"a letter right after * is never left out", kMonth, "h*fdz", -1, 0},
    {"* before a word with a left-out ו", P({"a", " ", "r", kQubuts, "N", "X", "{"}), "a*rflf{", 0, 7},
    {"in the middle of a record", " " + kMonth + " ", "hfdz", 1, 5},
};

TEST(MatchBackward, EverydaySpelling) {
  for (const Case& c : kEverydayCases) ExpectCase(c, Spelling::Everyday);
}

TEST(MatchBackward, ScansOnlyFromItsStartingPoint) {
  const std::string text = Stored("ab xab");
  const BYTE* begin = Bytes(text);
  const std::string form = Stored("ab");
  const BYTE* pattern = Bytes(form);
  // From the second word on (reading order) only the later "ab" is met.
  const BYTE* hit = MatchBackward(begin, pattern, begin + 3, nullptr);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit - begin, 1);
  EXPECT_EQ(MatchBackward(begin, pattern, begin + 0, nullptr), nullptr) << "one byte is too short";
  EXPECT_EQ(MatchBackward(begin + 1, pattern, begin, nullptr), nullptr) << "from below begin";
  EXPECT_EQ(MatchBackward(begin, Bytes(""), begin + 5, nullptr), nullptr) << "empty pattern";
}

}  // namespace
