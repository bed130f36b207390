// Drawing the index view, read back from the surface's pixels: the icons,
// the labels right-aligned at their indent, what a paint leaves out.
#include "index/index_paint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources.h"
#include "tests/index/index_fixture.h"
#include "tests/res/ui_resource_table.h"
#include "text/view.h"

namespace {

using fixture::kGroup;
using fixture::kLeft;
using fixture::kShown;
using fixture::kShownOpen;
using fixture::kTarget;
using fixture::kTop;
using fixture::ListBuilder;

// The three icons, top row first (# black, . white).
const char* const kPlus[] = {"#########", "#.......#", "#...#...#", "#...#...#", "#.#####.#",
                             "#...#...#", "#...#...#", "#.......#", "#########"};
// The minus box is the plus box without its vertical bar: rows 2, 3, 5 and 6 lose their centre
// pixel, and the cross row is the same.
const char* const kMinus[] = {"#########", "#.......#", "#.......#", "#.......#", "#.#####.#",
                              "#.......#", "#.......#", "#.......#", "#########"};
// Every row of the document icon starts and ends with a white pixel, so Icon checks the white
// margin as well as the ink.
const char* const kDocument[] = {".#####...", ".#...##..", ".#.#.###.", ".#.....#.", ".#.###.#.",
                                 ".#.....#.", ".#.###.#.", ".#.....#.", ".#######."};

// Adds the three icon bitmaps to the monospaced surface of IndexTest; PaintIndex finds them in
// AppState, as the missing-icon test shows by clearing one.
class IndexPaint : public fixture::IndexTest {
 protected:
  void SetUp() override {
    IndexTest::SetUp();
    // The resources are installed first so that the three LoadBitmapW calls below, made with a
    // null instance, find the bitmaps.
    InstallUiResources();
    AppState.PlusBitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(201));
    AppState.MinusBitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(202));
    AppState.DocumentBitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(203));
  }
  void TearDown() override {
    // Each handle is deleted and cleared so the next test does not start with a deleted bitmap in
    // AppState; the resource table is removed before the base TearDown frees the view and the DC.
    for (HBITMAP* bitmap : {&AppState.PlusBitmap, &AppState.MinusBitmap, &AppState.DocumentBitmap}) {
      DeleteObject(*bitmap);
      *bitmap = nullptr;
    }
    InstallResources(nullptr, 0);
    IndexTest::TearDown();
  }

  // Rows are stacked from kTop without gaps, so this holds only while every row above r has
  // rowHeight and none is hidden or scrolled past.
  int RowTop(int r) const { return kTop + r * rowHeight; }

  // The icon drawn for row r, as # (ink) and . (white) lines.
  std::string Icon(int r, COLORREF ink) const {
    const IndexRow& row = view->Rows[r];
    // The icon starts kIconGap right of the label's right end and is centred in the row: a 9 pixel
    // icon in a 19 pixel row starts at RowTop(r) + (19 - 9) / 2 = RowTop(r) + 5.
    const int x = row.X + row.Width + kIconGap;
    const int y = RowTop(r) + (row.Height - kIconSize) / 2;
    std::string lines;
    for (int dy = 0; dy < kIconSize; ++dy) {
      for (int dx = 0; dx < kIconSize; ++dx) {
        const COLORREF pixel = GetPixel(dc, x + dx, y + dy);
        // A colour that is neither the ink nor white becomes '?', so an icon drawn in another
        // colour fails the comparison rather than reading as blank.
        lines += pixel == ink ? '#' : pixel == kWhite ? '.' : '?';
      }
      lines += '\n';
    }
    return lines;
  }

  // The columns of the band of row r, left of its icon, that hold ink.
  struct Ink {
    // Both stay -1 when no column of the band holds ink.
    int left = -1;
    int right = -1;
  };
  Ink InkOf(int r) const {
    const IndexRow& row = view->Rows[r];
    Ink ink;
    // Columns run left to right up to where the icon starts, so the icon is never counted; the
    // break ends a column at its first inked pixel, making the first hit the leftmost column and
    // the last hit the rightmost.
    for (int x = kLeft; x < row.X + row.Width + kIconGap; ++x)
      for (int y = RowTop(r); y < RowTop(r) + row.Height; ++y)
        if (GetPixel(dc, x, y) != kWhite) {
          if (ink.left < 0) ink.left = x;
          ink.right = x;
          break;
        }
    return ink;
  }
};

// Joins the nine pattern rows with a newline after each, the form Icon returns.
std::string Lines(const char* const (&rows)[9]) {
  std::string lines;
  for (const char* row : rows) lines += std::string(row) + "\n";
  return lines;
}

TEST_F(IndexPaint, EachEntryShowsItsIconInTheRowsColour) {
  // Row 0 is a closed group, row 1 an open group, row 2 an Article; the fourth entry's style keys
  // the larger bold font, whose icon the test expects in kBlue.
  const ListBuilder list = ListBuilder()
                               .Entry(kGroup | 1, kShown, 1, "ab")
                               .Entry(kGroup | 2, kShownOpen, 1, "cd")
                               .Entry(kTarget | 3, kShown, 2, "ef")
                               .Entry(kTarget | 4, 0x80 | kStyleLarger | kStyleBold, 1, "gh");
  // The 300 by 300 area holds all four rows, so every one is painted.
  ASSERT_EQ(Lay(list, 300, 300), kIndexLaidOut);
  PaintIndex(view, PaintErase::Erase);
  EXPECT_EQ(view->RowsPainted, 4);
  EXPECT_EQ(Icon(0, kBlack), Lines(kPlus));
  EXPECT_EQ(Icon(1, kBlack), Lines(kMinus));
  EXPECT_EQ(Icon(2, kBlack), Lines(kDocument));
  // The heading's row is taller; the three rows above it are not.
  EXPECT_EQ(Icon(3, kBlue), Lines(kDocument)) << "a heading's icon takes its blue";
  // The text colour changes for the blue heading; after the paint the DC must be back at black.
  EXPECT_EQ(GetTextColor(dc), kBlack) << "the DC's colour is put back";
}

TEST_F(IndexPaint, LabelsEndAtTheirIndentAndOnlyTheFirstRowHasAnIcon) {
  // Level 2 leaves four cells of room (indent 26), so "abcdefg", which has no space, is cut into
  // "abcd" and "efg"; "ab" at level 1 fits in one row.
  const int width = 13 * 2 + 4 * cell;
  const ListBuilder list = ListBuilder()
                               .Entry(kTarget | 1, kShown, 1, "ab")
                               .Entry(kTarget | 2, kShown, 2, "abcdefg");  // two rows
  ASSERT_EQ(Lay(list, width, 300), kIndexLaidOut);
  ASSERT_EQ(view->RowCount, 3);
  PaintIndex(view, PaintErase::Erase);
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    const IndexRow& row = view->Rows[r];
    // Row 0 belongs to the level 1 entry, indented 13 pixels from the right edge; rows 1 and 2 to
    // the level 2 entry, indented 26.
    const int end = kLeft + width - (r == 0 ? 13 : 26);
    const Ink ink = InkOf(r);
    // The left bound allows one pixel before X; the right edge of the ink must lie within one cell
    // of the indent.
    EXPECT_GE(ink.left, row.X - 1);
    EXPECT_LE(ink.right, end) << "right edge at the indent";
    EXPECT_GE(ink.right, end - cell) << "the last letter reaches it";
  }
  EXPECT_EQ(Icon(1, kBlack), Lines(kDocument));
  // Only the first row of a wrapped label carries the icon.
  EXPECT_EQ(Icon(2, kBlack).find('#'), std::string::npos) << "second row of the label";
}

TEST_F(IndexPaint, SkipsHiddenRowsAndStopsAtTheAreasEnd) {
  ListBuilder list;
  list.Entry(kTarget | 1, 0x01, 1, "ab");  // hidden
  for (int i = 2; i <= 5; ++i) list.Entry(static_cast<WORD>(kTarget | i), kShown, 1, "ab");
  // Entry 1 is hidden and the area is two and a half rows tall, so of the four visible rows only
  // two fit whole and the half row is not painted.
  ASSERT_EQ(Lay(list, 200, 2 * rowHeight + rowHeight / 2), kIndexLaidOut);
  PaintIndex(view, PaintErase::Erase);
  EXPECT_EQ(view->RowsPainted, 2);
  // Row 1, laid out as row 0 is, is drawn in its place.
  EXPECT_EQ(Icon(0, kBlack), Lines(kDocument)) << "the first visible row is drawn at the top";
  // The band under the second painted row was erased and stays white.
  EXPECT_EQ(InkOf(2).right, -1) << "the room below stays white";
  // A TopRow beyond the visible rows is brought back to MaxTopRow.
  view->TopRow = 9;
  PaintIndex(view, PaintErase::Erase);
  EXPECT_EQ(view->TopRow, view->MaxTopRow);
}

TEST_F(IndexPaint, AMissingIconLeavesOnlyTheText) {
  // With no document bitmap the row is still drawn: the icon's square holds no black, yet the
  // label leaves ink.
  DeleteObject(AppState.DocumentBitmap);
  AppState.DocumentBitmap = nullptr;
  ASSERT_EQ(Lay(ListBuilder().Entry(kTarget | 1, kShown, 1, "ab"), 200, 100), kIndexLaidOut);
  PaintIndex(view, PaintErase::Erase);
  EXPECT_EQ(Icon(0, kBlack).find('#'), std::string::npos);
  EXPECT_NE(InkOf(0).right, -1);
}

TEST_F(IndexPaint, StyleFontsAreMadeOncePerKeyAndDeleted) {
  view = MakeView(100, 100);
  SelectStyleFont(view, 1);
  // Keys 1 and 0x81 differ only in the Visible bit and share one font entry; the larger bold key
  // adds the second, so the list holds two.
  SelectStyleFont(view, 0x81);  // the same key
  SelectStyleFont(view, kStyleLarger | kStyleBold | kWithColour);
  // A key with kWithColour also sets the DC's text colour to blue.
  EXPECT_EQ(GetTextColor(dc), kBlue);
  TEXTMETRICW large{};
  GetTextMetricsW(dc, &large);
  SelectStyleFont(view, 1);
  EXPECT_GT(large.tmHeight, rowHeight);
  int entries = 0;
  for (FontEntry* entry = view->FontList; entry != nullptr; entry = entry->Next) ++entries;
  EXPECT_EQ(entries, 2);
  // The stock font is selected first so that no style font is in the DC while DeleteStyleFonts
  // deletes them.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteStyleFonts(view);
  // The entries stay in the list after deletion; only their handles are cleared.
  for (FontEntry* entry = view->FontList; entry != nullptr; entry = entry->Next)
    EXPECT_EQ(entry->Handle, nullptr);
}

}  // namespace
