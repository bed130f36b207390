// Search Again in the running reader: over a small fixture book, where each
// search resumes and which Article it shows; over the shipped book, the
// Enter key, command 117, the sixth tool button and F3.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/search_shell.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "res/resources.h"
#include "search/find_next.h"
#include "tests/app/reader_fixture.h"
#include "tests/search/search_text.h"
#include "text/layout.h"
#include "text/text_code.h"
#include "tools/kestro-book/book_source.h"
#include "tools/kestro-book/container_writer.h"

namespace {

using Bytes = std::vector<BYTE>;

// Article 1: "סוס" twice on one line and once more ending its last
// paragraph, "נובח" once. Article 2: damaged. Article 3: forty paragraphs
// with "נהר", several pages. Article 4: only a title, "סוס". No others.
const char kArticle1[] =
    "אֶחָד\n\nא. סוּס רָץ וְסוּס עוֹמֵד.\n\nב. הַכֶּלֶב נוֹבֵחַ.\n\nג. עוֹמֵד סוּס\n";

std::string LongArticle() {
  std::string source = "שָׁלֹשׁ\n";
  for (int n = 1; n <= 40; ++n) {
    std::string number;
    for (char32_t c : HebrewNumeral(n)) AppendUtf8(number, c);
    source += "\n" + number + ". הַנָּהָר זוֹרֵם לַיָּם.\n";
  }
  return source;
}

Bytes Compiled(int number, const std::string& source) {
  Diagnostics errors;
  const Bytes raw = CompileArticle("fixture", source, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return PackContainer(raw, ArticleNumbers(static_cast<unsigned>(number)));
}

// A header that promises more text than its data give.
const Bytes kDamaged = {0, 10, 0, 1, 0, 1, 0, 2, 0, 3, 'a', 'b', 0, 0, 0, 0};

// A title "סוּס" (samekh, vav with dagesh, samekh) and the end record.
const Bytes kTitleOnly = {0xDC, 0x00, 'r', 'I', 'r', 0, 0, 0, 0};

// The program's own resources with the fixture Articles in place of the
// book's.
const std::vector<ResourceEntry>& FixtureResources() {
  static const Bytes articles[] = {Compiled(1, kArticle1), kDamaged, Compiled(3, LongArticle()),
                                   PackContainer(kTitleOnly, ArticleNumbers(4))};
  static const std::vector<ResourceEntry> table = [] {
    std::vector<ResourceEntry> entries;
    for (const ResourceEntry& entry : ProgramResources()) {
      const bool article = entry.type == 10 && entry.id >= 1001 && entry.id <= 1012;
      if (!article) entries.push_back(entry);
    }
    for (WORD i = 0; i < 4; ++i) {
      entries.push_back({10, static_cast<WORD>(1001 + i), articles[i].data(),
                         static_cast<DWORD>(articles[i].size())});
    }
    return entries;
  }();
  return table;
}

struct Box {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;
};
std::vector<Box> boxes;
int RecordBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  boxes.push_back({owner, text, caption != nullptr ? caption : u"", type});
  return IDOK;
}

int NotFoundBoxes() {
  int count = 0;
  for (const Box& box : boxes) count += box.text == u"Not Found!" ? 1 : 0;
  return count;
}

void SetSearchString(const std::string& reading) {
  const std::string form = searchtext::Stored(reading);
  std::memset(AppState.SearchString, 0, sizeof AppState.SearchString);
  std::memcpy(AppState.SearchString, form.data(), form.size());
}

// Where a search left the reader.
struct Place {
  int lesson;
  int hitStart;
  int hitEnd;
  int topLine;
  bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Place& p) {
  return out << "Article " << p.lesson << " hit " << p.hitStart << ".." << p.hitEnd << " top "
             << p.topLine;
}
Place Now() {
  return {AppState.Lesson, AppState.View->HitStart, AppState.View->HitEnd, AppState.View->TopLine};
}

class FindNextTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    InstallResources(FixtureResources().data(), FixtureResources().size());
    boxes.clear();
    SetMessageBoxHook(RecordBox);
  }
  void TearDown() override {
    ReaderTest::TearDown();
    SetMessageBoxHook(nullptr);
  }
  void StartAt(int lesson, const std::string& more = "") {
    Start(DwordLine("Lesson", static_cast<DWORD>(lesson)) + more);
  }
  int Find() { return FindNext(window_, ReaderSearchShell); }
};

// Letters: b bet, f vav, h het, q nun, r samekh, y resh, e he.
const char kHorse[] = "rfr";   // סוס
const char kBarks[] = "qfbh";  // נובח
const char kRiver[] = "qey";   // נהר

TEST_F(FindNextTest, MeetsEveryHitOfTheBookOnceInReadingOrderThenStartsAgain) {
  StartAt(1);
  SetSearchString(kHorse);
  std::vector<Place> hits;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(Find(), 1) << i;
    hits.push_back(Now());
  }
  // Two on the first paragraph's line, the later one lower in stored order.
  EXPECT_EQ(hits[0].lesson, 1);
  EXPECT_EQ(hits[1].lesson, 1);
  EXPECT_EQ(hits[1].topLine, hits[0].topLine) << "the same line";
  EXPECT_LT(hits[1].hitEnd, hits[0].hitStart);
  // The one that ends the last paragraph (its record's first text byte).
  EXPECT_EQ(hits[2].lesson, 1);
  EXPECT_GT(hits[2].hitStart, hits[0].hitEnd) << "a later record";
  EXPECT_NE(hits[2], hits[1]);
  // Past the damaged Article 2 and Article 3 to the only line of Article 4.
  EXPECT_EQ(hits[3].lesson, 4);
  EXPECT_EQ(hits[3].hitStart, 2);
  // From there round to the first hit again, not Article 4's again.
  EXPECT_EQ(hits[4], hits[0]);
  EXPECT_EQ(NotFoundBoxes(), 0);
  for (const Box& box : boxes) EXPECT_EQ(box.text, u"UnCompress() buffer error!");
}

TEST_F(FindNextTest, ResumesAtTheTopLineAfterScrollingAway) {
  StartAt(3);
  SetSearchString(kRiver);
  ASSERT_EQ(Find(), 1);
  const Place first = Now();
  ASSERT_EQ(Find(), 1);
  EXPECT_GT(Now().topLine, first.topLine) << "the next paragraph";
  ASSERT_GT(View().MaxTopLine, 30);
  ScrollTo(20);  // paragraph 10; the old hit is off the page
  ASSERT_EQ(Find(), 1);
  EXPECT_EQ(Now().topLine, 20);
  EXPECT_EQ(Now().lesson, 3);
  ScrollTo(21);  // the blank line after paragraph 10: the next line is the top
  ASSERT_EQ(Find(), 1);
  EXPECT_EQ(Now().topLine, 22);
}

TEST_F(FindNextTest, AHitInAnotherArticleMakesItCurrent) {
  StartAt(3, "\"Bookmarks\"=hex:01,00,00,00\n");
  ScrollTo(10);
  SetSearchString(kBarks);
  EXPECT_FALSE(Checked(kCmdBookmark));
  ASSERT_EQ(Find(), 1);
  EXPECT_EQ(AppState.Lesson, 1);
  EXPECT_EQ(AppState.LastPosition, 0);
  EXPECT_EQ(View().TopLine, 0) << "a one-page Article";
  EXPECT_TRUE(Checked(kCmdBookmark)) << "Article 1 is bookmarked";
  const Place only = Now();
  // The book's only hit is shown again after every other Article.
  ASSERT_EQ(Find(), 1);
  EXPECT_EQ(Now(), only);
  EXPECT_EQ(NotFoundBoxes(), 0);
}

TEST_F(FindNextTest, NotFoundChangesNothing) {
  StartAt(3);
  SetSearchString(kRiver);
  ASSERT_EQ(Find(), 1);
  ScrollTo(12);
  const Place before = Now();
  boxes.clear();
  SetSearchString("ggg");
  EXPECT_EQ(Find(), 0);
  EXPECT_EQ(Now(), before);
  ASSERT_EQ(NotFoundBoxes(), 1);
  const Box& box = boxes.back();
  EXPECT_EQ(box.caption, u"Kestro (Vowels)");
  EXPECT_EQ(box.type, MB_OK);
  EXPECT_EQ(box.owner, window_);
}

TEST_F(FindNextTest, AnEmptySearchStringShowsNothing) {
  StartAt(1);
  SetSearchString("");
  EXPECT_EQ(Find(), 0);
  EXPECT_EQ(Now(), (Place{1, 0, 0, 0}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FindNextTest, EndsWhateverTheCurrentArticleNumber) {
  for (int lesson : {13, 0}) {
    SCOPED_TRACE(lesson);
    StartAt(1);
    AppState.Lesson = static_cast<std::uint16_t>(lesson);
    SetSearchString("ggg");
    boxes.clear();
    EXPECT_EQ(Find(), 0);
    EXPECT_EQ(NotFoundBoxes(), 1);
    SetSearchString(kRiver);
    EXPECT_EQ(Find(), 1);
    EXPECT_EQ(AppState.Lesson, 3);
    Stop();
  }
}

// The shipped book: "חדש" (het, dalet, shin) stands in Article 1's title,
// "חֹדֶשׁ", and again in its first paragraph.
class SearchAgainKeys : public ReaderTest {
 protected:
  // F3 through the accelerator table, as the message loop translates it.
  void PressF3() {
    HACCEL shortcuts = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(3));
    TestPressKey(window_, VK_F3);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      if (!TranslateAcceleratorW(message.hwnd, shortcuts, &message)) DispatchMessageW(&message);
  }
  // The letters of the highlighted run in reading order, each as its plain
  // search-form letter, points left out.
  static std::string Highlighted() {
    std::string letters;
    for (int i = View().HitEnd - 1; i >= View().HitStart && View().HitEnd != 0; --i) {
      const BYTE code = View().Text[i];
      const BYTE plain = textcode::HasTableEntry(code)
                             ? textcode::kSingleByteColumn[code - textcode::kFirstTableCode]
                             : code;
      if (plain >= 0xE0) letters += static_cast<char>('a' + (plain - 0xE0));
      else if (plain != 0) letters += static_cast<char>(plain);
    }
    return letters;
  }
  // Where the hit shown stands in the Article's reading order: its record's
  // start, then its first character (records read from their end).
  static std::pair<int, int> ReadingPlace() {
    const BYTE* text = View().Text;
    int record = 0;
    for (int at = 0; text[at] != 0;) {
      const int end = at + 2 + static_cast<int>(std::strlen(reinterpret_cast<const char*>(text + at + 2)));
      if (View().HitEnd - 1 <= end) break;
      at = end + 1;
      record = at;
    }
    return {record, -(View().HitEnd - 1)};
  }
};

std::string SearchStringLine(const std::string& reading) {
  std::string line = "\"SearchString\"=hex:";
  for (char c : searchtext::Stored(reading)) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x,", static_cast<unsigned char>(c));
    line += hex;
  }
  return line + "00\n";
}

TEST_F(SearchAgainKeys, EnterCommand117TheSixthToolButtonAndF3GoToTheNextHit) {
  Start(DwordLine("Lesson", 1) + SearchStringLine("hdz"));
  ASSERT_EQ(View().HitEnd, 0);
  Key(VK_RETURN);
  const Place first = Now();
  EXPECT_NE(first.hitEnd, 0) << "Enter";
  Command(kCmdSearchAgain);
  const Place second = Now();
  EXPECT_NE(second.hitEnd, 0);
  EXPECT_NE(second, first) << "command 117";
  TestClickBarPosition(AppState.BarWindow, 1 + 5);  // after the command bar's menu
  Pump();
  const Place third = Now();
  EXPECT_NE(third.hitEnd, 0);
  EXPECT_NE(third, second) << "the sixth tool button";
  PressF3();
  EXPECT_NE(Now().hitEnd, 0);
  EXPECT_NE(Now(), third) << "F3";
}

// "חודש" as everybody types it finds the book's חֹדֶשׁ: the title first, then
// the paragraphs on, each highlight holding the book's letters of the word
// (inside הַחֹדֶשׁ, and הֶחֳדָשִׁים with hataf qamats), each further on.
TEST_F(SearchAgainKeys, AnEverydayWordIsFoundAndHighlightedInReadingOrder) {
  Start(DwordLine("Lesson", 1) + SearchStringLine("hfdz"));
  Key(VK_RETURN);
  EXPECT_EQ(Now().lesson, 1);
  EXPECT_EQ(Now().topLine, 0);
  EXPECT_EQ(ReadingPlace().first, 0) << "the title";
  EXPECT_EQ(Highlighted(), "hdz");
  std::pair<int, int> place = ReadingPlace();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    PressF3();
    ASSERT_EQ(Now().lesson, 1);
    EXPECT_EQ(Highlighted(), "hdz");
    EXPECT_GT(ReadingPlace(), place) << "further on in reading order";
    place = ReadingPlace();
  }
}

TEST_F(SearchAgainKeys, EnterWithoutASearchStringDoesNothing) {
  Start(DwordLine("Lesson", 1));
  Key(VK_RETURN);
  EXPECT_EQ(Now(), (Place{1, 0, 0, 0}));
}

}  // namespace
