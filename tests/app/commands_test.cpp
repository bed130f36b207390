// The commands on both bars: check marks, bookmarks, copy, exit, the update
// check, and the commands whose dialogs the reader does not have yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/bars.h"
#include "app/commands.h"
#include "export/clipboard_data.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "settings/bookmarks.h"
#include "tests/app/reader_fixture.h"

namespace {

// `bottom` is the value given to AppState.MenuBarOnBottom: 0 puts the command bar at the top, 1
// puts the menu bar at the bottom.
struct Bar {
  const char* name;
  std::int32_t bottom;
};
const Bar kBars[] = {{"command bar", 0}, {"menu bar at the bottom", 1}};

class Commands : public ReaderTest {
 protected:
  // The bar choice is set after ClearAppState, which would otherwise reset it, and before Start,
  // so the window is built with that bar.
  void StartWith(const Bar& bar, const std::string& stored = "") {
    ClearAppState();
    AppState.MenuBarOnBottom = bar.bottom;
    Start(stored);
  }
};

TEST_F(Commands, ReverseTogglesTheMarkAndTheFlag) {
  for (const Bar& bar : kBars) {
    SCOPED_TRACE(bar.name);
    // This Flags value differs from kDefaultFlags 0xD1140040 only in bit 0x800, the bit Reverse
    // flips: 0xD1140840 ^ 0x800 = 0xD1140040.
    StartWith(bar, DwordLine("Flags", 0xD1140840));
    EXPECT_TRUE(Checked(kCmdReverse)) << "shows the stored bit";
    Command(kCmdReverse);
    EXPECT_FALSE(Checked(kCmdReverse));
    EXPECT_EQ(AppState.Flags, 0xD1140040u);
    Command(kCmdReverse);
    EXPECT_TRUE(Checked(kCmdReverse));
    EXPECT_EQ(AppState.Flags, 0xD1140840u);
    Stop();
    // After two toggles the Flags are back to the value read at start, so the stored line is still
    // the one the store began with.
    EXPECT_NE(Stored().find(DwordLine("Flags", 0xD1140840)), std::string::npos);
  }
}

// The answer the hook gives in place of each message box; each step of the test sets it.
int answer;
int Answer(HWND, LPCWSTR, LPCWSTR, UINT) { return answer; }

TEST_F(Commands, BookmarkAddsAndAsksBeforeRemoving) {
  for (const Bar& bar : kBars) {
    SCOPED_TRACE(bar.name);
    // The store starts with Article 3 current and no bookmark list.
    StartWith(bar, DwordLine("Lesson", 3));
    SetMessageBoxHook(Answer);
    EXPECT_FALSE(Checked(kCmdBookmark));
    Command(kCmdBookmark);
    EXPECT_TRUE(Checked(kCmdBookmark)) << "added";
    answer = IDNO;
    Command(kCmdBookmark);
    EXPECT_TRUE(Checked(kCmdBookmark)) << "No keeps it";
    answer = IDYES;
    Command(kCmdBookmark);
    EXPECT_FALSE(Checked(kCmdBookmark)) << "Yes removes it";
    // Article 3 is not bookmarked at this point, so no question is asked: the command adds it
    // again.
    Command(kCmdBookmark);
    // Two steps forward move from Article 3 to Article 5.
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    EXPECT_FALSE(Checked(kCmdBookmark)) << "Article 5 is not bookmarked";
    Command(kCmdBookmark);
    SetMessageBoxHook(nullptr);
    Stop();
    // The entries come in the order they were added, 3 and then 5, followed by the 0 entry.
    EXPECT_NE(Stored().find("\"Bookmarks\"=hex:03,00,05,00,00,00\n"), std::string::npos) << Stored();
  }
}

TEST_F(Commands, CommandsWithoutTheirDialogsAreDisabledAndNotHandled) {
  const WORD unavailable[] = {kCmdAbout, kCmdFont};
  const WORD available[] = {kCmdReverse,         kCmdCopy,        kCmdAppend,
                            kCmdExit,            kCmdBookmark,    kCmdNextArticle,
                            kCmdPreviousArticle, kCmdSearch,      kCmdSearchAgain,
                            kCmdChooseArticle,   kCmdCheckForUpdates,
                            kCmdHidePoints,      kCmdNightColours, kCmdCopyWithoutPoints};
  for (const Bar& bar : kBars) {
    SCOPED_TRACE(bar.name);
    StartWith(bar);
    for (WORD id : unavailable) {
      // The dispatcher reports these commands as handled, yet nothing happens: the Article stays
      // at 1.
      EXPECT_EQ(DispatchCommand(window_, id), 1) << id;
      EXPECT_EQ(AppState.Lesson, 1) << id;
    }
    // Every item in both drop-downs must be in one of the two lists, and it is grayed exactly when
    // its command is unavailable.
    for (HMENU menu : {BarMenu(DropDown::File), BarMenu(DropDown::Go)}) {
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_STATE;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
        if (item.wID == 0) continue;  // a separator
        const bool isUnavailable = std::find(std::begin(unavailable), std::end(unavailable), item.wID) !=
                                   std::end(unavailable);
        const bool isAvailable =
            std::find(std::begin(available), std::end(available), item.wID) != std::end(available);
        EXPECT_TRUE(isUnavailable || isAvailable) << "item " << item.wID << " in neither list";
        EXPECT_EQ((item.fState & MFS_GRAYED) != 0, isUnavailable) << "item " << item.wID;
      }
    }
    Stop();
  }
}

// Each URL the shell was asked to open, with the window that asked; RecordOpened fills it instead
// of opening anything.
std::vector<std::pair<HWND, std::u16string>> opened;
BOOL RecordOpened(HWND owner, LPCWSTR url) {
  opened.emplace_back(owner, url);
  return TRUE;
}

TEST_F(Commands, CheckForUpdatesOpensTheUpdatePage) {
  for (const Bar& bar : kBars) {
    SCOPED_TRACE(bar.name);
    StartWith(bar);
    opened.clear();
    SetShellOpenHook(RecordOpened);
    Command(kCmdCheckForUpdates);
    SetShellOpenHook(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, window_);
    const std::u16string query = u"/cgi-bin/upgrade?p=arm/Lumarith/Kestro+%28Vowels%29&v=1.84a";
    const std::u16string& url = opened[0].second;
    // Only the scheme and the query are checked; the host between them is left open.
    EXPECT_TRUE(url.starts_with(u"https://") && url.ends_with(query))
        << std::string(url.begin(), url.end());
    EXPECT_EQ(AppState.Lesson, 1) << "nothing else moves";
    Stop();
  }
}

TEST_F(Commands, TheToolButtonsStepBetweenArticles) {
  for (const Bar& bar : kBars) {
    SCOPED_TRACE(bar.name);
    StartWith(bar, DwordLine("Lesson", 6));
    const int firstTool = bar.bottom ? 2 : 1;  // after the menu, or the File and Go buttons
    // The tools begin with Previous Article, Choose Article and Next Article, so `firstTool + 2`
    // is Next Article, as the tooltip order below shows.
    TestClickBarPosition(AppState.BarWindow, firstTool + 2);
    Pump();
    EXPECT_EQ(AppState.Lesson, 7) << "Next Article";
    TestClickBarPosition(AppState.BarWindow, firstTool);
    Pump();
    EXPECT_EQ(AppState.Lesson, 6) << "Previous Article";
    Stop();
  }
}

TEST_F(Commands, EveryToolButtonShowsItsOwnTooltip) {
  const std::u16string texts[] = {u"Previous Article", u"Choose Article", u"Next Article",
                                  u"Choose Font",      u"Search",         u"Search Again"};
  for (const Bar& bar : kBars) {
    SCOPED_TRACE(bar.name);
    StartWith(bar);
    const int firstTool = bar.bottom ? 2 : 1;  // after the menu, or the File and Go buttons
    // The positions before the first tool, which are menus or drop-down buttons, have no tooltip.
    for (int i = 0; i < firstTool; ++i) EXPECT_EQ(TestBarToolTip(AppState.BarWindow, i), u"");
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(TestBarToolTip(AppState.BarWindow, firstTool + i) == texts[i]) << "tool " << i;
    }
    Stop();
  }
}

TEST_F(Commands, TheViewLiesBesideTheBar) {
  for (const Bar& bar : kBars) {
    SCOPED_TRACE(bar.name);
    StartWith(bar);
    RECT client;
    GetClientRect(window_, &client);
    EXPECT_GT(AppState.BarHeight, 0);
    // With the bar at the top the view starts below it; with the bar at the bottom it starts at 0.
    // Either way the bar's height is taken from the client height.
    EXPECT_EQ(View().Top, bar.bottom ? 0 : AppState.BarHeight);
    EXPECT_EQ(View().Height, client.bottom - AppState.BarHeight);
    Stop();
  }
}

TEST_F(Commands, CopyAndAppendPutTheArticleOnTheClipboard) {
  // FontAsciiBase 224 selects a single-byte font for the copied text.
  Start(DwordLine("FontAsciiBase", 224));
  Command(kCmdCopy);
  std::size_t once = 0;
  BYTE* copied = ReadClipboard(0, once);
  ASSERT_NE(copied, nullptr);
  Command(kCmdAppend);
  std::size_t twice = 0;
  BYTE* appended = ReadClipboard(0, twice);
  ASSERT_NE(appended, nullptr);
  // Requiring more than 100 bytes keeps the comparisons below from passing on an empty copy.
  EXPECT_GT(once, 100u);
  // Append adds the same Article's text after what is already there, so the clipboard holds the
  // copy twice in a row.
  EXPECT_EQ(twice, 2 * once);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(appended), once), std::string(reinterpret_cast<char*>(copied), once));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(appended) + once, once),
            std::string(reinterpret_cast<char*>(copied), once));
  std::free(copied);
  std::free(appended);
}

TEST_F(Commands, ExitClosesTheReaderAndSavesTheSettings) {
  Start(DwordLine("Lesson", 9));
  Command(kCmdExit);
  // Exit destroys the window before Command returns, and the quit message stays in the queue for
  // the pump.
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_TRUE(Pump()) << "the quit message";
  EXPECT_NE(Stored().find(DwordLine("Lesson", 9)), std::string::npos);
}

}  // namespace
