/*
 * Tests for creating a TextView, choosing a style's font and colour, building width tables in
 * Unicode and single-byte modes, refonting, keeping the top passage across a refont, and measuring
 * runs of text bytes. Each test gets a 200 by 100 memory DC from the ViewTest fixture. MakeView
 * builds the view from the program-wide AppState.Font, and TearDown frees it. The free helpers
 * PageTop, Shows and FirstRead find the page's top line the way the paint does. They check that
 * after RefontViewKeepingTop the character first read on the old top line is still on the top
 * line.
 */
#include "text/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources.h"
#include "res/book_resources.h"
#include "store/article_store.h"
#include "text/convert.h"
#include "text/layout.h"
#include "text/scroll.h"
#include "tests/text/view_fixture.h"

namespace {

class ViewTest : public testing::Test {
 protected:
  fixture::MemoryDC memory{200, 100};
  TextView* view = nullptr;

  // Resets the whole of AppState.Font before each view, so settings from an earlier case or test
  // cannot leak in; a failed ASSERT here returns from this helper only, not from the calling test.
  void MakeView(int fontSize, int base = kUnicodeBase) {
    AppState.Font = FontChoice{};
    AppState.Font.FontSize = fontSize;
    AppState.Font.FontAsciiBase = base;
    SetFontName(AppState.Font, u"DejaVu Sans");
    const RECT rect{0, 0, 200, 100};
    view = CreateView(memory.dc, &rect, &AppState.Font, 100);
    ASSERT_NE(view, nullptr);
  }
  // AppState is shared by every test, so the single-byte base that one test sets is put back here.
  void TearDown() override {
    FreeView(view, FreeRecord::Release);
    AppState.Font.FontAsciiBase = kUnicodeBase;
  }

  // The extent of one code point in the font current in the DC.
  int Extent(WCHAR point) {
    SIZE size{};
    // A maximum extent of -1 with no fit outputs measures the whole one-point string.
    GetTextExtentExPointW(memory.dc, &point, 1, -1, nullptr, nullptr, &size);
    return size.cx;
  }
  TEXTMETRICW Metrics() {
    TEXTMETRICW metrics{};
    GetTextMetricsW(memory.dc, &metrics);
    return metrics;
  }
};

// Checks that the requested capacity is kept, no lines exist, entry 0 is zeroed, the size comes
// from the rect, a call with no DC and no rect fails, and a call with no font and zero capacity
// gives a view with no table.
TEST_F(ViewTest, CreateGivesAnEmptyTable) {
  MakeView(16);
  EXPECT_EQ(view->LineCapacity, 100);
  EXPECT_EQ(view->LineCount, 0);
  EXPECT_EQ(view->Lines[0].Attr, 0);
  // The fields are unsigned, so this sum is zero only when all three are zero.
  EXPECT_EQ(view->Lines[0].Offset + view->Lines[0].Count + view->Lines[0].Width, 0);
  EXPECT_EQ(view->Width, 200);
  EXPECT_EQ(view->Height, 100);
  EXPECT_EQ(CreateView(nullptr, nullptr, &AppState.Font, 100), nullptr);
  TextView* bare = CreateView(memory.dc, nullptr, nullptr, 0);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->Lines, nullptr);
  FreeView(bare, FreeRecord::Release);
}

// Each row gives a font size, a style key, and the height and weight that key should give. For
// example, at size 16, key 0x1C must select a font whose metrics match a directly created 20-pixel
// bold font of the same face.
TEST_F(ViewTest, StyleKeyMakesSizeAndWeight) {
  struct Case {
    int fontSize;
    int key;
    LONG height;
    LONG weight;
  };
  const Case cases[] = {
      {16, 0x1C, 20, FW_BOLD},   {16, 0x11, 16, FW_NORMAL}, {16, 0x02, 12, FW_NORMAL},
      {16, 0x06, 20, FW_NORMAL}, {0, 0x1C, 20, FW_BOLD},    {0, 0x02, 14, FW_NORMAL},
      {0, 0x11, 0, FW_NORMAL},   {30, 0x12, 22, FW_NORMAL}, {30, 0x15, 37, FW_NORMAL},
  };
  for (const Case& c : cases) {
    MakeView(c.fontSize);
    HFONT old = SelectStyle(view, c.key);
    const TEXTMETRICW got = Metrics();
    // The style's font is deselected before the reference font is created and measured in the same
    // DC.
    SelectObject(memory.dc, old);
    LOGFONTW want{};
    want.lfHeight = c.height;
    want.lfWeight = c.weight;
    SetFontName(AppState.Font, u"DejaVu Sans");
    std::copy(std::begin(AppState.Font.FontName), std::end(AppState.Font.FontName), want.lfFaceName);
    HFONT font = CreateFontIndirectW(&want);
    old = static_cast<HFONT>(SelectObject(memory.dc, font));
    const TEXTMETRICW expected = Metrics();
    SelectObject(memory.dc, old);
    DeleteObject(font);
    EXPECT_EQ(got.tmHeight, expected.tmHeight) << "size " << c.fontSize << ", key " << c.key;
    EXPECT_EQ(got.tmWeight, expected.tmWeight) << "size " << c.fontSize << ", key " << c.key;
    // MakeView overwrites view on the next pass, so each view is freed here; nulling it keeps
    // TearDown from freeing it again.
    FreeView(view, FreeRecord::Release);
    view = nullptr;
  }
}

// Colour changes only when the key includes kWithColour or kWithColourAlso; otherwise the text
// colour set just before, 0x123456, must survive.
TEST_F(ViewTest, ColourOnlyWhenAsked) {
  MakeView(16);
  struct Case {
    int key;
    COLORREF expected;
  };
  const Case cases[] = {
      {0x1C + kWithColour, kBlue}, {0x11 + kWithColour, kBlack}, {0x0C + kWithColourAlso, kBlue},
      {0x08 + kWithColour, kBlack}, {0x1C, 0x123456},            {0x11, 0x123456},
  };
  for (const Case& c : cases) {
    // Reset on every case, so a colour left by the previous case cannot make this one pass.
    SetTextColor(memory.dc, 0x123456);
    SelectObject(memory.dc, SelectStyle(view, c.key));
    EXPECT_EQ(GetTextColor(memory.dc), c.expected) << "key " << c.key;
  }
}

// The width table is indexed by code minus 16. Each code's entry must equal the extent of the code
// point it converts to, and the comparison fails if the table measured a different character.
TEST_F(ViewTest, WidthTablesInUnicodeMode) {
  MakeView(16);
  HFONT old = SelectStyle(view, 0x11);
  const WORD* widths = view->CharWidths;
  EXPECT_EQ(widths[97 - 16], Extent(u'\u05D0'));
  EXPECT_EQ(widths[16 - 16], Extent(u'\u05DA')) << "pair codes take their letter's width";
  EXPECT_EQ(widths[18 - 16], Extent(u'\u05DA'));
  EXPECT_EQ(widths[17 - 16], Extent(u'\uFB3A'));
  EXPECT_EQ(widths[90 - 16], Extent(u'\u05DC'));
  EXPECT_EQ(widths[89 - 16], Extent(u'\uFB3C'));
  EXPECT_EQ(widths[125 - 16], Extent(u'}'));
  // Codes 21 to 31 get a width of 0 in the table.
  for (int c = 21; c <= 31; ++c) EXPECT_EQ(widths[c - 16], 0) << "point " << c;
  EXPECT_GT(widths[97 - 16], 0);
  SelectObject(memory.dc, old);
}

TEST_F(ViewTest, WidthTablesInSingleByteMode) {
  // With the single-byte base, code 97 is measured as byte 0xE0 and code 65 as 0xF9.
  MakeView(16, kSingleByteBase);
  HFONT old = SelectStyle(view, 0x11);
  EXPECT_EQ(view->CharWidths[97 - 16], Extent(0xE0));
  EXPECT_EQ(view->CharWidths[65 - 16], Extent(0xF9));
  for (int c = 21; c <= 31; ++c) EXPECT_EQ(view->CharWidths[c - 16], 0) << "point " << c;
  SelectObject(memory.dc, old);
}

TEST_F(ViewTest, NewFontChoiceRemeasures) {
  MakeView(16);
  SelectObject(memory.dc, SelectStyle(view, 0x11));
  const WORD small = view->FontList->Widths[97 - 16];
  FontChoice larger = AppState.Font;
  larger.FontSize = 32;
  // AppState.Font is updated as well, because conversion reads its base from AppState and not from
  // the view.
  AppState.Font = larger;
  EXPECT_EQ(SetViewFont(view, &larger), 1) << "no text to lay out";
  // After SetViewFont the widths hold the unmeasured markers until the next style selection
  // measures them again.
  EXPECT_EQ(view->FontList->Widths[0], kUnmeasuredWidth0);
  EXPECT_EQ(view->FontList->Widths[1], kUnmeasuredWidth1);
  SelectObject(memory.dc, SelectStyle(view, 0x11));
  EXPECT_GT(view->FontList->Widths[97 - 16], small);

  // Releasing the fonts keeps the entries; the next selection makes the
  // font again in the same entry.
  EXPECT_EQ(SetViewFont(view, nullptr), 0);
  EXPECT_EQ(view->FontList->Handle, nullptr);
  SelectObject(memory.dc, SelectStyle(view, 0x11));
  EXPECT_NE(view->FontList->Handle, nullptr);
  EXPECT_EQ(view->FontList->Next, nullptr);
  // A null view gives -1.
  EXPECT_EQ(SetViewFont(nullptr, &larger), -1);
}

// The line the page starts with, as the paint finds it (a TopLine on a
// blank half starts the page with the next line).
const LineEntry& PageTop(const TextView* view) {
  int count = 0;
  const LineEntry* line = view->Lines;
  while (count < view->TopLine && line[1].Attr != 0) count += DisplayLines(*line++);
  return *line;
}

// Whether a right-to-left line shows the character at text position p: its
// body does, or on a paragraph's first line the hanging word, stored after
// the body up to the record's end. Lines of the table never share a byte,
// so this tells a line from its neighbours.
bool Shows(const TextView* view, const LineEntry& line, int p) {
  if (line.Offset <= p && p < line.Offset + line.Count) return true;
  // A line with no hanging word shows nothing past its body.
  if (line.HangWidth == 0 || p < line.Offset + line.Count) return false;
  // The hanging word runs from the body's end to the record's zero byte; reaching that zero before
  // p means p is in another record.
  for (int q = line.Offset + line.Count; q < p; ++q)
    if (view->Text[q] == 0) return false;
  return view->Text[p] != 0;
}

// The first character a reader meets on the page's top line: the right end
// of a right-to-left line, past its hanging word when it has one.
int FirstRead(const TextView* view) {
  const LineEntry& top = PageTop(view);
  // One past the body; with a hanging word the end moves on to the record's terminator, and minus
  // one gives the rightmost byte.
  int end = top.Offset + top.Count;
  if (top.HangWidth != 0)
    while (view->Text[end] != 0) ++end;
  return end - 1;
}

TEST_F(ViewTest, HiddenPointsMeasureLettersAndKeepTheTop) {
  MakeView(16);
  fixture::Article article;
  for (int i = 0; i < 12; ++i)
    article.Record(fixture::kParagraph, 0, "Ea\x16 b\x17" "cS Id\x18" "e A\x10 YHf g\x15W Ua\x1b" "b cde Ef");
  ASSERT_EQ(LayoutArticle(view, article.Copy(), LayoutMode::Replace), kLaidOut);
  // TopLine 9 must be reachable, or the page would be clamped and the check would prove nothing.
  ASSERT_GT(view->MaxTopLine, 9);
  view->TopLine = 9;
  const LineEntry before = PageTop(view);
  const int first = FirstRead(view);
  // The view's own anchor must be the same character FirstRead finds.
  EXPECT_EQ(TopLineAnchor(view), first);

  AppState.HidePoints = 1;
  ASSERT_EQ(RefontViewKeepingTop(view, &AppState.Font), 0);
  EXPECT_TRUE(Shows(view, PageTop(view), first)) << "TopLine " << view->TopLine;
  HFONT old = SelectStyle(view, 0x11);
  EXPECT_EQ(view->CharWidths[69 - 16], Extent(0x05D1)) << "bet with dagesh measures as bet";
  EXPECT_EQ(view->CharWidths[16 - 16], Extent(0x05DA)) << "a kaf pair measures as final kaf";
  EXPECT_EQ(view->CharWidths[89 - 16], Extent(0x05DC)) << "a lamed pair measures as lamed";
  SelectObject(memory.dc, old);

  AppState.HidePoints = 0;
  ASSERT_EQ(RefontViewKeepingTop(view, &AppState.Font), 0);
  EXPECT_EQ(PageTop(view).Offset, before.Offset) << "TopLine " << view->TopLine;
  EXPECT_EQ(PageTop(view).Count, before.Count);
  EXPECT_EQ(RefontViewKeepingTop(nullptr, &AppState.Font), -1);
}

// Zoom and hidden points through the shipped book, as a reader meets them in
// the reader's window: after the change the line that shows the first
// character read on the old top line is at the top; changing back gives
// the old top line again.
TEST_F(ViewTest, ZoomAndHiddenPointsKeepThePassage) {
  // Runs over the installed book resources: two articles, four zoom steps and five start lines.
  // Each case is tried once by changing size and once by hiding points, and then returned to
  // AppState.Font.
  std::vector<ResourceEntry> table;
  AddBookResources(table);
  InstallResources(table.data(), table.size());
  fixture::MemoryDC window(480, 640);
  struct Zoom {
    int from;
    int to;
  };
  const Zoom zooms[] = {{10, 11}, {16, 18}, {28, 32}, {52, 72}};
  for (int number : {1, 12}) {
    for (const Zoom& zoom : zooms) {
      AppState.Font = FontChoice{};
      AppState.Font.FontSize = zoom.from;
      AppState.Font.FontAsciiBase = kUnicodeBase;
      const RECT area{0, 28, 464, 640};
      TextView* reader = CreateView(window.dc, &area, &AppState.Font, 100);
      ASSERT_EQ(LayoutArticle(reader, LoadArticle(number), LayoutMode::Replace), kLaidOut);
      // Both the start list and the top-line values use MaxTopLine, so every start is reachable.
      const int last = reader->MaxTopLine;
      for (int start : {0, 3, 4, last / 2, last}) {
        for (bool points : {false, true}) {
          SCOPED_TRACE(testing::Message() << "Article " << number << ", size " << zoom.from << ", line "
                                          << start << (points ? ", hidden points" : ", zoom"));
          reader->TopLine = static_cast<std::uint16_t>(start);
          const LineEntry before = PageTop(reader);
          const int first = FirstRead(reader);
          FontChoice changed = AppState.Font;
          // Hidden points go through the global flag; a zoom changes only the copy. In both cases
          // AppState.Font still holds the original choice for the return refont.
          if (points) AppState.HidePoints = 1;
          else changed.FontSize = zoom.to;
          ASSERT_EQ(RefontViewKeepingTop(reader, &changed), 0);
          EXPECT_TRUE(Shows(reader, PageTop(reader), first)) << "TopLine " << reader->TopLine;
          AppState.HidePoints = 0;
          ASSERT_EQ(RefontViewKeepingTop(reader, &AppState.Font), 0);
          const LineEntry after = PageTop(reader);
          EXPECT_EQ(after.Offset, before.Offset);
          EXPECT_EQ(after.Count, before.Count);
        }
      }
      FreeView(reader, FreeRecord::Release);
    }
  }
  // Installs an empty table after the loop.
  InstallResources(nullptr, 0);
}

// MeasureRun must count text bytes, not code points. Bytes 97, 16 and 98 convert to four points:
// byte 16 gives two.
TEST_F(ViewTest, MeasureRunCountsTextBytes) {
  MakeView(16);
  HFONT old = SelectStyle(view, 0x11);
  // Alef, then final kaf with qamats: three code points from two bytes.
  const BYTE text[] = {97, 16, 98, 0};
  const WCHAR converted[] = {0x05D0, 0x05B8, 0x05DA, 0x05D1};
  SIZE all{};
  GetTextExtentExPointW(memory.dc, converted, 4, -1, nullptr, nullptr, &all);
  // A width of 1000 fits all four points, so all three bytes are taken at the full extent.
  const RunFit whole = MeasureRun(memory.dc, text, 1000, 3);
  EXPECT_EQ(whole.Count, 3);
  EXPECT_EQ(whole.Width, all.cx);
  // Room for the first code point only: byte 97 needs one point and fits, while byte 16 would
  // bring the total to three points and stops the count at 1.
  const RunFit first = MeasureRun(memory.dc, text, Extent(0x05D0), 3);
  EXPECT_EQ(first.Count, 1);
  EXPECT_EQ(first.Width, Extent(0x05D0));
  // A negative width skips measuring, so not even the first byte fits.
  EXPECT_EQ(MeasureRun(memory.dc, text, -1, 3).Count, 0);
  SelectObject(memory.dc, old);
}

}  // namespace
