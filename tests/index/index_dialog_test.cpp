// "Choose Section" in the running reader: opened by Choose Article, it
// returns the Article tapped, the current one after OK and 0 after Cancel;
// the reader goes to a new Article at its start and stays put otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/commands.h"
#include "index/index_dialog.h"
#include "index/index_dialog_state.h"
#include "index/index_view.h"
#include "platform/accessible.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/app/reader_fixture.h"

namespace {

// Client coordinates of the middle of a visible row's label, from the top
// of the area (no row scrolled past).
POINT RowLabel(int wanted) {
  int y = IndexTree->Top;
  for (int row = 0; row < wanted; ++row)
    if (IsVisible(IndexTree->Rows[row])) y += IndexTree->Rows[row].Height;
  const IndexRow& row = IndexTree->Rows[wanted];
  return POINT{row.X + row.Width / 2, y + row.Height / 2};
}

class ChooseSectionTest : public ReaderTest {
 protected:
  // Opens the dialog as Choose Article does; `whileOpen` runs in its loop.
  void ChooseArticle(std::function<void()> whileOpen) {
    TestRunWhenIdle(std::move(whileOpen));
    Command(kCmdChooseArticle);
  }
  std::uint16_t Choose(std::function<void()> whileOpen) {
    TestRunWhenIdle(std::move(whileOpen));
    return ChooseSection(AppState.Instance, window_, AppState.Lesson, &AppState.Font);
  }
};

TEST_F(ChooseSectionTest, ATapOnAnArticleOpensItAtItsStart) {
  Start(DwordLine("Lesson", 1));
  ScrollTo(5);
  ChooseArticle([] {
    const POINT label = RowLabel(2);
    TestClick(IndexDialog, label.x, label.y);
  });
  EXPECT_EQ(AppState.Lesson, 3);
  EXPECT_EQ(View().TopLine, 0);
  EXPECT_EQ(IndexTree, nullptr) << "the view went with the dialog";
}

TEST_F(ChooseSectionTest, TheCurrentArticleOkAndCancelLeaveThePageAsItWas) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::uint16_t returned;
  };
  const Case cases[] = {
      {"a tap on the current Article", [] {
         const POINT label = RowLabel(0);
         TestClick(IndexDialog, label.x, label.y);
       }, 1},
      {"OK", [] { TestClickCaptionOk(IndexDialog); }, 1},
      {"Escape", [] { TestPressKey(IndexDialog, VK_ESCAPE); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(DwordLine("Lesson", 1));
    ScrollTo(5);
    EXPECT_EQ(Choose(c.act), c.returned);
    ChooseArticle(c.act);
    EXPECT_EQ(AppState.Lesson, 1);
    EXPECT_EQ(View().TopLine, 5);
    Stop();
  }
}

TEST_F(ChooseSectionTest, BookmarksComeFirstInAGroupOfTheirOwn) {
  Start(DwordLine("Lesson", 1) + "\"Bookmarks\"=hex:07,00,03,00,00,00\n");
  int rows = 0;
  std::uint16_t firstIds[3] = {};
  const std::uint16_t chosen = Choose([&rows, &firstIds] {
    rows = IndexTree->RowCount;
    for (int i = 0; i < 3; ++i) firstIds[i] = IndexTree->Rows[i].Id;
    const POINT label = RowLabel(2);
    TestClick(IndexDialog, label.x, label.y);
  });
  EXPECT_EQ(rows, 15) << "the group, its two Articles, the twelve";
  EXPECT_EQ(firstIds[0], 0x8877);
  EXPECT_EQ(firstIds[1], 0x4007);
  EXPECT_EQ(firstIds[2], 0x4003);
  EXPECT_EQ(chosen, 3);
}

TEST_F(ChooseSectionTest, PageKeysMoveOneRowAndTheScrollBarAPage) {
  // Large letters: the twelve Articles do not fit on one page.
  Start(DwordLine("FontSize", 72));
  int afterDown = -1, afterUp = -1, afterBarPage = -1, painted = 0, maxTopRow = 0;
  Choose([&] {
    maxTopRow = IndexTree->MaxTopRow;
    ASSERT_GT(maxTopRow, 1);
    SendMessageW(IndexDialog, WM_KEYDOWN, VK_NEXT, 0);
    afterDown = IndexTree->TopRow;
    SendMessageW(IndexDialog, WM_KEYDOWN, VK_PRIOR, 0);
    afterUp = IndexTree->TopRow;
    painted = IndexTree->RowsPainted;
    SendMessageW(IndexDialog, WM_VSCROLL, SB_PAGEDOWN, 0);
    afterBarPage = IndexTree->TopRow;
    TestPressKey(IndexDialog, VK_ESCAPE);
  });
  EXPECT_EQ(afterDown, 1);
  EXPECT_EQ(afterUp, 0);
  EXPECT_GT(painted, 1);
  EXPECT_EQ(afterBarPage, std::min(painted, maxTopRow));
}

TEST_F(ChooseSectionTest, AResizeKeepsTheLastPageFull) {
  // Large letters: scrolled to the end, then the reader's window grows by
  // two rows (the last page moves up) or by far more (everything fits); the
  // dialog, a layer over that window, grows with it.
  struct Case {
    const char* name;
    int extraRows;
  };
  const Case cases[] = {{"two rows taller", 2}, {"room for every row", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(DwordLine("FontSize", 72));
    int maxBefore = 0, topRow = -1, maxTopRow = -1, rowsPainted = 0, visibleRows = 0;
    Choose([&] {
      maxBefore = IndexTree->MaxTopRow;
      while (IndexTree->TopRow < IndexTree->MaxTopRow) SendMessageW(IndexDialog, WM_KEYDOWN, VK_NEXT, 0);
      RECT frame{};
      GetWindowRect(window_, &frame);
      const int taller = c.extraRows * IndexTree->Rows[0].Height;
      MoveWindow(window_, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top + taller, TRUE);
      Pump();
      topRow = IndexTree->TopRow;
      maxTopRow = IndexTree->MaxTopRow;
      rowsPainted = IndexTree->RowsPainted;
      visibleRows = IndexTree->VisibleRows;
      TestPressKey(IndexDialog, VK_ESCAPE);
    });
    ASSERT_GT(maxBefore, 2);
    EXPECT_LT(maxTopRow, maxBefore) << "the dialog grew";
    EXPECT_EQ(topRow, maxTopRow) << "no blank rows below the last";
    EXPECT_EQ(topRow + rowsPainted, visibleRows) << "the page ends with the last row";
    Stop();
  }
}

TEST_F(ChooseSectionTest, EachArticleShowsTheDocumentIcon) {
  Start();
  // The document icon's top row: white, then five black pixels, then white.
  const char* const kTopRow = ".#####...";
  std::string drawn;
  Choose([&drawn] {
    const IndexRow& row = IndexTree->Rows[0];
    const int x = row.X + row.Width + 4;
    const int y = IndexTree->Top + (row.Height - 9) / 2;
    for (int column = 0; column < 9; ++column)
      drawn += GetPixel(IndexDC, x + column, y) == RGB(0, 0, 0) ? '#' : '.';
    TestPressKey(IndexDialog, VK_ESCAPE);
  });
  EXPECT_EQ(drawn, kTopRow);
}

}  // namespace

namespace {

ACCESSIBLEINFO DescribeIndexDialog() {
  ACCESSIBLEINFO info;
  EXPECT_EQ(SendMessageW(IndexDialog, WM_GETOBJECT, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
  return info;
}

// A screen reader's view: one item per entry shown, the bookmark group open
// and expandable, the bookmarks one level in and named as their Articles,
// the focus on the top entry; closing the group hides its entries.
TEST_F(ChooseSectionTest, AScreenReaderReadsTheEntriesShown) {
  Start(DwordLine("Lesson", 1) + "\"Bookmarks\"=hex:07,00,03,00,00,00\n");
  ACCESSIBLEINFO open, closed;
  Choose([&open, &closed] {
    open = DescribeIndexDialog();
    const POINT group = RowLabel(0);
    SendMessageW(IndexDialog, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(static_cast<WORD>(group.x), static_cast<WORD>(group.y)));
    closed = DescribeIndexDialog();
    TestPressKey(IndexDialog, VK_ESCAPE);
  });
  EXPECT_EQ(open.role, AccessibleRole::List);
  ASSERT_EQ(open.items.size(), 15u);
  EXPECT_TRUE(open.items[0].expandable && open.items[0].expanded);
  EXPECT_GT(open.items[1].level, open.items[0].level);
  EXPECT_EQ(open.items[1].name, open.items[3 + 6].name) << "the bookmark of Article 7";
  EXPECT_EQ(open.items[2].name, open.items[3 + 2].name) << "the bookmark of Article 3";
  for (const ACCESSIBLEITEM& item : open.items) {
    EXPECT_FALSE(item.name.empty());
    EXPECT_GT(item.rect.right, item.rect.left);
  }
  EXPECT_EQ(open.focusedItem, 0);
  ASSERT_EQ(closed.items.size(), 13u);
  EXPECT_FALSE(closed.items[0].expanded);
}

TEST_F(ChooseSectionTest, TheFocusFollowsTheTopEntryAsKeysScroll) {
  Start(DwordLine("FontSize", 72));
  int before = -1, after = -1;
  Choose([&before, &after] {
    before = DescribeIndexDialog().focusedItem;
    SendMessageW(IndexDialog, WM_KEYDOWN, VK_DOWN, 0);
    after = DescribeIndexDialog().focusedItem;
    TestPressKey(IndexDialog, VK_ESCAPE);
  });
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 1);
}

}  // namespace
