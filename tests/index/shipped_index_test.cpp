// The book's own index, as the dialog lays it out at the default font size.
#include <gtest/gtest.h>

#include <vector>

#include "platform/resources.h"
#include "res/book_resources.h"
#include "store/article_store.h"
#include "tests/index/index_fixture.h"

namespace {

// Installs the book's real resource table, loads the index article and lays it out in a 225 by 268
// area.
TEST(ShippedIndex, LaysOutTwelveArticlesOneRowEach) {
  std::vector<ResourceEntry> table;
  AddBookResources(table);
  InstallResources(table.data(), table.size());
  // The global font base is set to the same value as the view's font below.
  AppState.Font.FontAsciiBase = kUnicodeBase;
  unsigned length = 0;
  BYTE* bytes = LoadArticle(kIndexArticleNumber, &length);
  ASSERT_NE(bytes, nullptr);
  const EntryList list = BuildIndexList({bytes, length});

  HDC dc = TestCreateSurfaceDC(240, 300, 1.0);
  FontChoice font{};
  font.FontSize = 16;
  font.FontAsciiBase = kUnicodeBase;
  IndexView* view = CreateIndexView(dc, RECT{0, 0, 225, 268}, &font, 100);
  EXPECT_EQ(LayoutIndex(view, list), kIndexLaidOut);
  EXPECT_EQ(view->RowCount, 12);
  EXPECT_EQ(view->VisibleRows, 12);
  IndexEntry entry{};
  std::size_t at = 0;
  // at starts at entry 0 and advances by NextEntry after each row, so row r is checked against
  // entry r.
  for (int r = 0; r < view->RowCount; ++r, at = NextEntry(entry)) {
    ASSERT_TRUE(ReadEntry(view->Data, at, &entry));
    EXPECT_EQ(view->Rows[r].Id, 0x4001 + r);
    // Count equal to the label's length means no label was split across rows.
    EXPECT_EQ(view->Rows[r].Count, entry.LabelLength) << "one row for the whole label";
    EXPECT_EQ(RowIndent(*view, view->Rows[r]), kLevelIndent);
  }
  PaintIndex(view, PaintErase::Erase);
  EXPECT_GT(view->RowsPainted, 0);
  DestroyIndexView(view);
  TestDestroySurfaceDC(dc);
  // Installing an empty table afterwards leaves later tests without this book's resources.
  InstallResources(nullptr, 0);
}

}  // namespace
