/*
 * Tests the bookmark list kept in AppState. AddBookmark, RemoveBookmark and ToggleBookmark act on
 * the article in AppState.Lesson, and LoadBookmarks and SaveBookmarks move the list to and from
 * the "Bookmarks" line of the settings file held by a SettingsFolder. Each test starts from
 * ClearAppState, and TearDown frees the list and removes any message box hook, so neither leaks
 * into the next test. A saved list is two bytes per entry, low byte first, and ends with a 0
 * entry: articles 3 and 11 give 03,00,0b,00,00,00.
 */
#include "settings/bookmarks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/msgbox.h"
#include "tests/settings/settings_folder.h"

namespace {

using List = std::vector<std::uint16_t>;

class Bookmarks : public testing::Test {
 protected:
  void SetUp() override { ClearAppState(); }
  void TearDown() override {
    FreeBookmarks();
    SetMessageBoxHook(nullptr);
  }

  // The list in AppState, checked to agree with BookmarkCount: the entries
  // before the 0 entry, with no 0 among them.
  static List Marked() {
    // A null array must come with a count of 0, and it gives an empty list, so a test that must
    // tell "no array" from "empty array" checks AppState.Bookmarks itself.
    if (AppState.Bookmarks == nullptr) {
      EXPECT_EQ(AppState.BookmarkCount, 0);
      return {};
    }
    const List list(AppState.Bookmarks, AppState.Bookmarks + AppState.BookmarkCount);
    // Reads one entry past the count, so the array must hold BookmarkCount + 1 entries, the last
    // being the 0 terminator.
    EXPECT_EQ(AppState.Bookmarks[AppState.BookmarkCount], 0) << "the 0 entry after the list";
    for (std::uint16_t entry : list) EXPECT_NE(entry, 0);
    return list;
  }

  // Leaves Lesson at the added article, so tests that need another current article set Lesson
  // again afterwards.
  static void Add(std::uint16_t article) {
    AppState.Lesson = article;
    AddBookmark();
  }

  // The "Bookmarks" line SaveBookmarks writes.
  std::string Saved() {
    // Writes first, then cuts from the key up to the next newline, so the result has no newline;
    // it is empty when the key is missing.
    SaveBookmarks();
    const std::string file = folder.Stored();
    const std::size_t start = file.find("\"Bookmarks\"=");
    return start == std::string::npos ? "" : file.substr(start, file.find('\n', start) - start);
  }

  SettingsFolder folder;
};

TEST_F(Bookmarks, MarkingAndUnmarkingStoresTheEntriesAndAZero) {
  // Even with no list, the line holds a single 0 entry.
  EXPECT_EQ(Saved(), "\"Bookmarks\"=hex:00,00") << "no list";
  Add(3);
  Add(11);
  EXPECT_EQ(Marked(), (List{3, 11}));
  EXPECT_EQ(Saved(), "\"Bookmarks\"=hex:03,00,0b,00,00,00");
  AppState.Lesson = 3;
  RemoveBookmark();
  // Removing 3 moves 11 to the front, and the 0 entry follows it.
  EXPECT_EQ(Saved(), "\"Bookmarks\"=hex:0b,00,00,00");
  AppState.Lesson = 11;
  RemoveBookmark();
  EXPECT_EQ(Marked(), List{});
  EXPECT_EQ(Saved(), "\"Bookmarks\"=hex:00,00");
}

TEST_F(Bookmarks, AddingAMarkedArticleChangesNothing) {
  Add(3);
  Add(11);
  // Adding an article that is already there is ignored, so the list stays {3, 11}.
  Add(3);
  EXPECT_EQ(Marked(), (List{3, 11}));
  AppState.Lesson = 11;
  EXPECT_EQ(IsBookmarked(), 1);
  AppState.Lesson = 5;
  EXPECT_EQ(IsBookmarked(), 0);
}

// Article 0 (no current Article) would end the list early.
TEST_F(Bookmarks, Article0IsNeverAdded) {
  AppState.Lesson = 0;
  AddBookmark();
  // With Lesson 0, no array is allocated at all.
  EXPECT_EQ(AppState.Bookmarks, nullptr);
  Add(3);
  AppState.Lesson = 0;
  AddBookmark();
  EXPECT_EQ(Marked(), List{3});
  EXPECT_EQ(AppState.BookmarkCount, 1);
}

int answer;
int questionsAsked;
// The message box hook: checks the owner, the question, the caption and the buttons, counts the
// calls and gives the answer the current case sets.
int Answer(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  ++questionsAsked;
  EXPECT_EQ(owner, AppState.MainWindow);
  EXPECT_EQ(std::u16string(text), u"Remove Bookmark?\n\nCancel - Don't ask again");
  EXPECT_EQ(std::u16string(caption), u"Bookmark");
  EXPECT_EQ(type, MB_YESNOCANCEL);
  return answer;
}

// Yes removes the bookmark and the next toggle asks again, No keeps it, and Cancel removes it and
// stops the next question.
TEST_F(Bookmarks, ToggleAsksBeforeRemoving) {
  struct {
    const char* what;
    int answer;
    bool stillMarked;
    bool askedNextTime;
  } const cases[] = {
      {"Yes", IDYES, false, true},
      {"No", IDNO, true, true},
      {"Cancel", IDCANCEL, false, false},
  };
  // Only compared with the owner the hook receives.
  AppState.MainWindow = reinterpret_cast<HWND>(0x1234);
  SetMessageBoxHook(Answer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, because after a Cancel the next toggle asks nothing.
    AppState.BookmarkNoAsk = 0;
    answer = c.answer;
    questionsAsked = 0;
    AppState.Lesson = 4;
    ToggleBookmark(IsBookmarked());
    EXPECT_EQ(IsBookmarked(), 1) << "not marked: added without a question";
    EXPECT_EQ(questionsAsked, 0);
    ToggleBookmark(IsBookmarked());
    EXPECT_EQ(questionsAsked, 1);
    EXPECT_EQ(IsBookmarked(), c.stillMarked ? 1 : 0);
    // Marks article 4 again whatever the answer was; in the No case this is a duplicate and adds
    // nothing. So the third toggle again meets a marked article.
    AddBookmark();
    ToggleBookmark(IsBookmarked());
    EXPECT_EQ(questionsAsked, c.askedNextTime ? 2 : 1);
    EXPECT_EQ(IsBookmarked(), c.stillMarked ? 1 : 0) << "the same answer, or no question";
    FreeBookmarks();
  }
}

// A stored bookmark list, what LoadBookmarks makes of it, and what a forced save writes back.
struct LoadCase {
  const char* what;
  std::optional<std::string> stored;  // the hex of "Bookmarks"; nothing: missing
  std::optional<List> list;           // nothing: no array
  std::string saved;                  // SaveBookmarks afterwards
};

// An odd trailing byte is dropped (03,00,0b gives {3}), a 0 entry in the middle is skipped rather
// than ending the list, duplicates are kept, and a missing value gives no array while an empty
// value gives an empty one.
const LoadCase kLoadCases[] = {
    {"missing", std::nullopt, std::nullopt, "00,00"},
    {"as the program stores it", "03,00,0b,00,00,00", List{3, 11}, "03,00,0b,00,00,00"},
    {"empty list", "00,00", List{}, "00,00"},
    {"no bytes", "", List{}, "00,00"},
    {"without its 0 entry", "03,00,0b,00", List{3, 11}, "03,00,0b,00,00,00"},
    {"odd-sized", "03,00,0b", List{3}, "03,00,00,00"},
    {"one byte", "03", List{}, "00,00"},
    {"a 0 entry inside", "03,00,00,00,05,00,00,00", List{3, 5}, "03,00,05,00,00,00"},
    {"the same Article twice", "03,00,05,00,03,00,00,00", List{3, 5, 3}, "03,00,05,00,03,00,00,00"},
};

TEST_F(Bookmarks, LoadReadsEveryStoredArticleAndEndsWithA0Entry) {
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE(c.what);
    SettingsFolder stored;
    if (c.stored) stored.Store(ProductFile("\"Bookmarks\"=hex:" + *c.stored + "\n"));
    // Article 7 is never in the expected list, which shows the load replaces the list in memory.
    Add(7);  // a list from before, replaced by the stored one
    LoadBookmarks();
    EXPECT_EQ(AppState.Bookmarks != nullptr, c.list.has_value());
    EXPECT_EQ(Marked(), c.list.value_or(List{}));
    const std::string before = stored.Stored();
    SaveBookmarks();
    // Right after a load, SaveBookmarks leaves the file unchanged; after ForgetStoredBookmarks the
    // next save writes the list in its own form, such as 03,00,0b becoming 03,00,00,00.
    EXPECT_EQ(stored.Stored(), before) << "the list as read is not written again";
    ForgetStoredBookmarks();
    SaveBookmarks();
    EXPECT_NE(stored.Stored().find("\"Bookmarks\"=hex:" + c.saved + "\n"), std::string::npos);
    FreeBookmarks();
  }
}

// Article 3 is stored twice; a single removal drops both entries.
TEST_F(Bookmarks, OneRemovalDropsEveryEntryOfTheArticle) {
  folder.Store(ProductFile("\"Bookmarks\"=hex:03,00,05,00,03,00,00,00\n"));
  LoadBookmarks();
  AppState.Lesson = 3;
  RemoveBookmark();
  EXPECT_EQ(Marked(), List{5});
  EXPECT_EQ(IsBookmarked(), 0);
}

}  // namespace
