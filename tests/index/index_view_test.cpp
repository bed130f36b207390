// The index view on lists built here, measured with a monospaced font:
// cutting labels into rows, opening and closing, taps, scrolling, revealing
// an Article and keeping what is shown across a new layout.
#include "index/index_view.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/index/index_fixture.h"

namespace {

using fixture::IndexTest;
using fixture::kGroup;
using fixture::kHidden;
using fixture::kLeft;
using fixture::kShown;
using fixture::kShownOpen;
using fixture::kTarget;
using fixture::kTop;
using fixture::ListBuilder;

// --- Cutting labels into rows ---

struct CutCase {
  const char* name;
  std::string label;  // reading order
  int level;
  int indent;        // expected: level x 13, or 0 when that reaches the width
  double roomCells;  // the width less the indent, in cells
  // The expected rows, each in reading order.
  std::vector<std::string> rows;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class LabelRows : public IndexTest, public testing::WithParamInterface<CutCase> {};

TEST_P(LabelRows, AreCutAndRightAlignedAtTheIndent) {
  const CutCase& c = GetParam();
  // roomCells is truncated to pixels: 0.5 gives a room narrower than any letter.
  const int width = c.indent + static_cast<int>(c.roomCells * cell);
  ASSERT_EQ(Lay(ListBuilder().Entry(kTarget | 1, kShown, static_cast<BYTE>(c.level), c.label), width, 300),
            kIndexLaidOut);
  ASSERT_EQ(view->RowCount, c.rows.size());
  for (int r = 0; r < view->RowCount; ++r) {
    const IndexRow& row = view->Rows[r];
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(RowText(r), c.rows[r]);
    // With the monospaced font a row's width is its byte count in cells, and the row is
    // right-aligned so that X + Width is the area's right edge less the indent.
    EXPECT_EQ(row.Width, row.Count * cell);
    EXPECT_EQ(row.X + row.Width, kLeft + width - c.indent) << "right edge";
    EXPECT_EQ(RowIndent(*view, row), c.indent);
    EXPECT_EQ(row.Height, rowHeight);
    EXPECT_EQ(row.Id, kTarget | 1);
    EXPECT_EQ(row.Style, kShown);
  }
  EXPECT_EQ(view->VisibleRows, c.rows.size());
  // Rows keeps a slot at index RowCount whose fields are expected to be all zero.
  const IndexRow& end = view->Rows[view->RowCount];
  EXPECT_EQ(end.Style + end.Id + end.Count + end.Offset, 0) << "terminating slot";
}

// With 5 cells of room, "abc de fg" breaks at the last space within "abc d", giving "abc", then
// "de fg" fits exactly; "ab cdefghij" breaks after "ab", and the spaceless "cdefghij" is cut at 5
// bytes into "cdefg" and "hij". Half a cell still takes one byte a row. Level 9 asks 117 pixels,
// which reaches the width, so the indent becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelRows,
    testing::Values(
        CutCase{"FitsOneRow", "abc de", 1, 13, 6, {"abc de"}},
        CutCase{"WrapsAtTheLastSpace", "abc de fg", 1, 13, 5, {"abc", "de fg"}},
        CutCase{"WordWiderThanTheRow", "abcdefgh", 2, 26, 5, {"abcde", "fgh"}},
        CutCase{"LongWordAfterAShortOne", "ab cdefghij", 1, 13, 5, {"ab", "cdefg", "hij"}},
        CutCase{"LeadingSpacesSkipped", "  ab", 1, 13, 5, {"ab"}},
        CutCase{"NotOneByteFitsOneByteARow", "abc", 0, 0, 0.5, {"a", "b", "c"}},
        CutCase{"IndentZeroWhenTheLevelReachesTheWidth", "abc", 9, 0, 5, {"abc"}}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// A first entry with an empty label, and a list holding only the end entry, are both refused and
// leave no rows; a null list answers kIndexNoList instead, and a tap on the empty view answers 0.
TEST_F(IndexTest, RefusesAListWithoutAFirstLabel) {
  EXPECT_EQ(Lay(ListBuilder().Entry(kTarget | 1, kShown, 1, ""), 200, 100), kIndexRefused);
  EXPECT_EQ(view->RowCount, 0);
  EXPECT_EQ(view->VisibleRows, 0);
  EXPECT_EQ(Lay(ListBuilder(), 200, 100), kIndexRefused);
  EXPECT_EQ(LayoutIndex(view, EntryList{nullptr, 0}), kIndexNoList);
  EXPECT_EQ(HitTestIndex(view, kLeft + 100, kTop + 1), 0);
}

// 300 one-row entries go past the reserved row capacity; the rows are grown rather than cut off,
// and the last keeps its Id.
TEST_F(IndexTest, RowsGrowBeyondTheReservedCapacity) {
  ListBuilder list;
  for (int i = 1; i <= 300; ++i) list.Entry(static_cast<WORD>(kTarget | i), kShown, 1, "ab");
  ASSERT_EQ(Lay(list, 200, 100), kIndexLaidOut);
  EXPECT_EQ(view->RowCount, 300);
  EXPECT_GE(view->RowCapacity, 300);
  EXPECT_EQ(view->Rows[299].Id, kTarget | 300);
}

// --- Opening and closing ---

// A group with a nested group, an Article, a group without children and
// another Article; three rows fit.
ListBuilder Tree() {
  // Each label is one letter, so each entry takes one row: 0 g, 1 a, 2 h, 3 b, 4 c, 5 k, 6 d.
  return ListBuilder()
      .Entry(kGroup | 0x10, kShownOpen, 1, "g")
      .Entry(kTarget | 1, kShown, 2, "a")
      .Entry(kGroup | 0x11, kShownOpen, 2, "h")
      .Entry(kTarget | 2, kShown, 3, "b")
      .Entry(kTarget | 3, kShown, 1, "c")
      .Entry(kGroup | 0x12, kShownOpen, 1, "k")
      .Entry(kTarget | 4, kShown, 1, "d");
}

TEST_F(IndexTest, ToggleHidesEverythingBelowAndShowsOneLevel) {
  // Three rows fit, so MaxTopRow is the visible count less three: 7 - 3 = 4 here, and 4 - 3 = 1
  // after the first close.
  ASSERT_EQ(Lay(Tree(), 200, 3 * rowHeight), kIndexLaidOut);
  EXPECT_EQ(view->VisibleRows, 7);
  EXPECT_EQ(view->MaxTopRow, 4);
  struct Step {
    int row;
    const char* shown;
    int maxTopRow;
    bool expanded;  // the toggled row's box afterwards
  };
  // Reopening row 0 leaves row 3 hidden because only the child level is shown; row 2 still carries
  // its Expanded bit, so its first toggle closes it without changing what is shown and its second
  // opens it.
  const Step steps[] = {
      {0, "v---vvv", 1, false},  // closing hides the nested rows too
      {0, "vvv-vvv", 3, true},   // opening shows the child level only
      {2, "vvv-vvv", 3, false},  // the nested group was still marked open
      {2, "vvvvvvv", 4, true},
      {5, "vvvvvvv", 4, false},  // no children: its siblings stay
  };
  for (const Step& step : steps) {
    SCOPED_TRACE("toggle row " + std::to_string(step.row) + " to " + step.shown);
    // ToggleRow answers minus the row's RowNumber.
    EXPECT_EQ(ToggleRow(view, step.row), -RowNumber(view->Rows[step.row]));
    EXPECT_EQ(VisibleMap(), step.shown);
    EXPECT_EQ(view->VisibleRows, std::count(step.shown, step.shown + 7, 'v'));
    EXPECT_EQ(view->MaxTopRow, step.maxTopRow);
    EXPECT_EQ(IsExpanded(view->Rows[step.row]), step.expanded);
  }
  // Toggling the zero slot at RowCount, or a negative row, answers 0.
  EXPECT_EQ(ToggleRow(view, 7), 0) << "the terminating slot";
  EXPECT_EQ(ToggleRow(view, -1), 0);
}

TEST_F(IndexTest, ToggleSkipsTheRowsOfItsOwnLabel) {
  // The group's label takes two rows at its own indent.
  const ListBuilder list = ListBuilder()
                               .Entry(kGroup | 5, kShownOpen, 1, "ab cd")
                               .Entry(kTarget | 1, kShown, 2, "e")
                               .Entry(kTarget | 2, kShown, 1, "f");
  // With 13 + 3 cells, "ab cd" breaks after "ab", so the group takes rows 0 and 1 and its children
  // start at row 2; closing it must hide row 2, not row 1.
  ASSERT_EQ(Lay(list, 13 + 3 * cell, 300), kIndexLaidOut);
  ASSERT_EQ(VisibleMap(), "vvvv");
  ToggleRow(view, 0);
  EXPECT_EQ(VisibleMap(), "vv-v");
  ToggleRow(view, 0);
  EXPECT_EQ(VisibleMap(), "vvvv");
}

TEST_F(IndexTest, AHiddenRowWithAnEmptyStyleEndsNoWalk) {
  // Style key 0 and only Visible: hiding the row leaves its Style byte 0.
  const ListBuilder list = ListBuilder()
                               .Entry(kGroup | 5, kShownOpen, 1, "g")
                               .Entry(kTarget | 1, 0x80, 2, "a")
                               .Entry(kTarget | 2, kShown, 1, "b");
  ASSERT_EQ(Lay(list, 200, 300), kIndexLaidOut);
  ToggleRow(view, 0);
  ASSERT_EQ(view->Rows[1].Style, 0);
  // With row 1 hidden, row 2 is painted in the second band, so a tap there answers 2.
  EXPECT_EQ(HitTestIndex(view, view->Rows[2].X, kTop + rowHeight + 1), 2);
  ToggleRow(view, 0);
  EXPECT_EQ(VisibleMap(), "vvv");
}

// --- Taps ---

// The bookmark group with one child, then an Article.
ListBuilder Bookmarked() {
  return ListBuilder()
      .Entry(kBookmarkGroupId, kBookmarkGroupStyle, 1, "jiyu")
      .Entry(kTarget | 3, kShown, 2, "abc")
      .Entry(kTarget | 1, kShown, 1, "de");
}

// The bookmark group holding an Article and an open group of one more;
// then an Article. The area has room for one more row below them.
ListBuilder Nested() {
  // Rows: 0 the bookmark group, 1 Article 3, 2 group 0x30, 3 Article 4, 4 Article 1.
  return ListBuilder()
      .Entry(kBookmarkGroupId, kBookmarkGroupStyle, 1, "jiyu")
      .Entry(kTarget | 3, kShown, 2, "abc")
      .Entry(kGroup | 0x30, kShownOpen, 2, "k")
      .Entry(kTarget | 4, kShown, 3, "m")
      .Entry(kTarget | 1, kShown, 1, "de");
}

struct TapCase {
  const char* name;
  // Where the tap goes, given the view and the row height.
  std::function<POINT(const IndexView&, int)> where;
  // Positive is the Article tapped; a group answers its Id without kGroup, negated, so kGroup |
  // 0x30 gives -0x30; 0 is a miss; INT_MIN is inside the area below the last row.
  std::int32_t result;
  int visibleRows;  // afterwards
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// One past the icon's last column; a tap there still hits, one pixel further right does not for an
// Article.
int IconEnd(const IndexRow& row) { return row.X + row.Width + kIconGap + kIconSize; }
// The middle of band `row`, valid while all rows above have `height`.
int Middle(int row, int height) { return kTop + row * height + height / 2; }

class Taps : public IndexTest, public testing::WithParamInterface<TapCase> {};

TEST_P(Taps, AnswerAsTheRowTapped) {
  const TapCase& c = GetParam();
  ASSERT_EQ(Lay(Nested(), 200, 6 * rowHeight), kIndexLaidOut);
  const POINT at = c.where(*view, rowHeight);
  EXPECT_EQ(HitTestIndex(view, at.x, at.y), c.result) << "at " << at.x << "," << at.y;
  EXPECT_EQ(view->VisibleRows, c.visibleRows);
}

// Tapping the bookmark group closes it, hiding its three rows and leaving 2; tapping group 0x30
// hides row 3, leaving 4. A group answers even five pixels right of its icon, and y = kTop + h,
// the lower edge of row 0, still answers row 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Taps,
    testing::Values(
        TapCase{"TargetLabel", [](const IndexView& v, int h) { return POINT{v.Rows[1].X + 1, Middle(1, h)}; }, 3, 5},
        TapCase{"TargetIcon", [](const IndexView& v, int h) { return POINT{IconEnd(v.Rows[1]), Middle(1, h)}; }, 3, 5},
        TapCase{"LeftOfX", [](const IndexView& v, int h) { return POINT{v.Rows[1].X - 1, Middle(1, h)}; }, 0, 5},
        TapCase{"RightOfTargetIcon",
                [](const IndexView& v, int h) { return POINT{IconEnd(v.Rows[1]) + 1, Middle(1, h)}; }, 0, 5},
        TapCase{"GroupLabel", [](const IndexView& v, int h) { return POINT{v.Rows[0].X, Middle(0, h)}; }, -0x877, 2},
        TapCase{"GroupIcon", [](const IndexView& v, int h) { return POINT{IconEnd(v.Rows[0]), Middle(0, h)}; }, -0x877, 2},
        TapCase{"GroupRightOfItsIcon",
                [](const IndexView& v, int h) { return POINT{IconEnd(v.Rows[2]) + 5, Middle(2, h)}; }, -0x30, 4},
        TapCase{"LowerEdgeBelongsToTheRowAbove",
                [](const IndexView& v, int h) { return POINT{v.Rows[0].X, kTop + h}; }, -0x877, 2},
        TapCase{"BelowTheLastRow",
                [](const IndexView& v, int h) { return POINT{v.Rows[4].X, kTop + 5 * h + 2}; }, INT_MIN, 5},
        TapCase{"LeftOfTheArea", [](const IndexView&, int h) { return POINT{kLeft - 1, Middle(0, h)}; }, 0, 5},
        TapCase{"BelowTheArea",
                [](const IndexView& v, int) { return POINT{v.Rows[0].X, kTop + v.Height + 1}; }, 0, 5}),
    [](const testing::TestParamInfo<TapCase>& info) { return info.param.name; });

// --- Scrolling ---

// The DC's pixel at the area's top left, which no right-aligned row reaches:
// black until a paint erases the area.
struct PaintProbe {
  HDC dc;
  // Blackens a 2 by 2 square at the area's top left before each step.
  void Arm() const { FillStock(dc, kLeft, kTop, 2, 2, BLACK_BRUSH); }
  // Anything but black means the area was erased since Arm.
  bool Painted() const { return GetPixel(dc, kLeft, kTop) != 0; }
};

TEST_F(IndexTest, ScrollStopsAtBothEndsAndRepaintsOnlyWhenItMoves) {
  ListBuilder list;
  for (int i = 1; i <= 6; ++i) list.Entry(static_cast<WORD>(kTarget | i), kShown, 1, "ab");
  // Six one-row entries in three rows of room: MaxTopRow = 6 - 3 = 3.
  ASSERT_EQ(Lay(list, 200, 3 * rowHeight), kIndexLaidOut);
  ASSERT_EQ(view->MaxTopRow, 3);
  const PaintProbe probe{dc};
  struct Step {
    int delta;
    int topRow;
    bool painted;
  };
  // -1 at the top and +1 at the bottom do not move and leave the probe black; 100, INT_MIN and
  // INT_MAX are clamped to 3, 0 and 3.
  const Step steps[] = {{-1, 0, false}, {100, 3, true}, {1, 3, false},
                        {-2, 1, true},  {INT_MIN, 0, true}, {INT_MAX, 3, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE("delta " + std::to_string(step.delta));
    probe.Arm();
    ScrollRows(view, step.delta);
    EXPECT_EQ(view->TopRow, step.topRow);
    EXPECT_EQ(probe.Painted(), step.painted);
  }
  // Each paint shows three rows.
  EXPECT_EQ(view->RowsPainted, 3);
}

// --- Revealing and keeping what is shown across a new layout ---

// A closed group holding Articles 5 and 6, then Article 7.
ListBuilder ClosedGroup() {
  // The group row is Visible without Expanded and its children are hidden; Article 5's label holds
  // a space, so a narrow area cuts it into two rows.
  return ListBuilder()
      .Entry(kGroup | 0x20, kShown, 1, "g")
      .Entry(kTarget | 5, kHidden, 2, "abc de")
      .Entry(kTarget | 6, kHidden, 2, "f")
      .Entry(kTarget | 7, kShown, 1, "h");
}

TEST_F(IndexTest, RevealShowsTheEntryAndTheNextAndSurvivesAResize) {
  // The wide area gives 10 cells of room at level 2, so every label takes one row.
  const int wide = 13 * 2 + 10 * cell;
  const int narrow = 13 * 2 + 4 * cell;  // Article 5's label takes two rows
  ASSERT_EQ(Lay(ClosedGroup(), wide, 2 * rowHeight), kIndexLaidOut);
  ASSERT_EQ(VisibleMap(), "v--v");
  // Revealing Article 5 shows it and Article 6 after it; the group and Article 7 stay visible.
  RevealArticle(view, 5);
  EXPECT_EQ(VisibleMap(), "vvvv");
  EXPECT_EQ(view->VisibleRows, 4);
  EXPECT_EQ(view->TopRow, 0);

  // Saved before ResizeIndex, which lays the rows out again from the list's Style bytes and drops
  // the revealed state; the caller frees the pairs with std::free.
  ExpansionPair* saved = SaveExpansion(view);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(ResizeIndex(view, narrow, 2 * rowHeight), kIndexLaidOut);
  EXPECT_EQ(VisibleMap(), "v---v") << "the list's own Style bytes";
  RestoreExpansion(view, saved);
  std::free(saved);
  // On the new layout both rows of Article 5 are shown: 5 visible rows, 2 fitting, so MaxTopRow =
  // 5 - 2 = 3.
  EXPECT_EQ(VisibleMap(), "vvvvv");
  EXPECT_EQ(RowText(1), "abc");
  EXPECT_EQ(RowText(2), "de");
  EXPECT_EQ(view->VisibleRows, 5);
  EXPECT_EQ(view->MaxTopRow, 3);
}

TEST_F(IndexTest, RevealOpensTheParentsAsClosedGroups) {
  // Article 5 sits under two hidden groups, the inner one already marked Expanded; revealing it
  // shows both groups and clears the inner one's Expanded bit.
  const ListBuilder list = ListBuilder()
                               .Entry(kGroup | 0x20, kHidden, 1, "g")
                               .Entry(kGroup | 0x21, kHidden | kExpandedBit, 2, "h")
                               .Entry(kTarget | 5, kHidden, 3, "a")
                               .Entry(kTarget | 6, kShown, 1, "b");
  ASSERT_EQ(Lay(list, 200, 300), kIndexLaidOut);
  RevealArticle(view, 5);
  EXPECT_EQ(VisibleMap(), "vvvv");
  EXPECT_FALSE(IsExpanded(view->Rows[1])) << "a group shown this way shows [+]";
  // An Id not in the list leaves the rows as they were.
  RevealArticle(view, 9);  // no such Article
  EXPECT_EQ(view->VisibleRows, 4);
}

TEST_F(IndexTest, RevealOfABookmarkedArticleChangesNothing) {
  // Every row is already visible; revealing the Article under the bookmark group opens and closes
  // nothing.
  ASSERT_EQ(Lay(Bookmarked(), 200, 300), kIndexLaidOut);
  RevealArticle(view, 3);
  EXPECT_EQ(VisibleMap(), "vvv");
}

TEST_F(IndexTest, RestoreSetsTheSavedBitsAgain) {
  ASSERT_EQ(Lay(Tree(), 200, 300), kIndexLaidOut);
  // After these toggles row 3 is hidden and row 5 shows [+].
  ToggleRow(view, 2);  // close the nested group
  ToggleRow(view, 5);  // the childless group shows [+]
  ExpansionPair* saved = SaveExpansion(view);
  // The view is then changed by hand: row 1 hidden with VisibleRows kept in step, row 5 marked
  // Expanded.
  view->Rows[1].Style &= static_cast<BYTE>(~kVisibleBit);
  --view->VisibleRows;
  view->Rows[5].Style |= kExpandedBit;
  // Restore sets the saved Visible and Expanded bits but clears none, so row 1 is visible again,
  // VisibleRows is back at 6, and row 5 keeps its hand-set bit.
  RestoreExpansion(view, saved);
  std::free(saved);
  EXPECT_EQ(VisibleMap(), "vvv-vvv");
  EXPECT_EQ(view->VisibleRows, 6);
  EXPECT_TRUE(IsExpanded(view->Rows[5])) << "restoring only sets bits";
  EXPECT_FALSE(IsExpanded(view->Rows[2]));
}

}  // namespace
