// The paragraph numbers and the text beside them as painted, in every Hebrew
// face installed, at 1x and 2x: no ink in the window's edge column or in
// the column next to the scroll bar (nor in the scroll bar), and at least
// one empty pixel column between each number and its paragraph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "res/book_resources.h"
#include "store/article_store.h"
#include "text/convert.h"
#include "text/layout.h"
#include "text/paint.h"
#include "text/view.h"

namespace {

// The reader's text area beside a 16-pixel scroll bar.
constexpr int kAreaWidth = 464;
constexpr int kScrollBarWidth = 16;
constexpr int kAreaHeight = 612;

std::vector<std::u16string> HebrewFaces() {
  std::vector<std::u16string> faces;
  EnumFontFamiliesW(
      nullptr, nullptr,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
        if (font->lfCharSet == HEBREW_CHARSET)
          reinterpret_cast<std::vector<std::u16string>*>(found)->emplace_back(font->lfFaceName);
        return 1;
      },
      reinterpret_cast<LPARAM>(&faces));
  return faces;
}

// A view of the reader's text area on the surface, in the face and size given.
TextView* CreateAreaView(HDC dc, const std::u16string& face, int size) {
  FontChoice font{};
  std::copy_n(face.begin(), std::min<std::size_t>(face.size(), 31), font.FontName);
  font.FontSize = size;
  font.FontAsciiBase = kUnicodeBase;
  const RECT area{0, 0, kAreaWidth, kAreaHeight};
  return CreateView(dc, &area, &font, 100);
}

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Article 1 made short: its title, then every paragraph cut to its number
// and first few words, but the first paragraph whole, so that lines fill
// the width too. Right-to-left text is stored reversed: the first words
// come last.
std::vector<BYTE> NumbersArticle() {
  BYTE* book = LoadArticle(1);
  std::vector<BYTE> article;
  int paragraph = 0;
  for (const BYTE* record = book; record[0] != 0;) {
    const BYTE* text = record + 2;
    const int length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(text)));
    int start = 0;
    if (paragraph++ > 1) {
      start = length;
      for (int words = 0; start > 0 && words < 5;)
        if (text[--start] == ' ') ++words;
    }
    if (text[start] == ' ') ++start;
    article.insert(article.end(), {record[0], record[1]});
    article.insert(article.end(), text + start, text + length + 1);
    record = text + length + 1;
  }
  article.insert(article.end(), 3, 0);
  std::free(book);
  return article;
}

struct Columns {
  int first = 1 << 30;  // the leftmost device column with ink, and the
  int last = -1;        // rightmost, within a band of rows
};

bool IsInk(COLORREF pixel) { return (pixel & 0xFFFFFF) != 0xFFFFFF; }

Columns InkColumns(const TestDeviceImage& image, int top, int bottom) {
  Columns ink;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
    for (int x = 0; x < image.width; ++x)
      if (IsInk(image.pixels[static_cast<std::size_t>(y) * image.width + x])) {
        ink.first = std::min(ink.first, x);
        ink.last = std::max(ink.last, x);
      }
  return ink;
}

class NumberColumn : public testing::Test {
 protected:
  void SetUp() override {
    AddBookResources(table_);
    InstallResources(table_.data(), table_.size());
    ClearAppState();
    AppState.Font.FontAsciiBase = kUnicodeBase;
  }
  void TearDown() override { InstallResources(nullptr, 0); }

  std::vector<ResourceEntry> table_;
};

// Paints the page from TopLine with the view's text changed by `keep`: the
// text bytes it refuses become spaces, which draw nothing.
TestDeviceImage PaintKeeping(TextView* view, HDC dc, const std::vector<bool>& keep) {
  std::vector<BYTE> original(view->Text, view->Text + keep.size());
  for (std::size_t i = 0; i < keep.size(); ++i)
    if (!keep[i]) view->Text[i] = ' ';
  FillStock(dc, 0, 0, kAreaWidth + kScrollBarWidth, kAreaHeight, WHITE_BRUSH);
  PaintView(view, PaintErase::Erase);
  std::copy(original.begin(), original.end(), view->Text);
  return TestReadDevicePixels(dc);
}

TEST_F(NumberColumn, NumbersAndTextStayClearOfTheEdgesAndOfEachOther) {
  const std::vector<BYTE> article = NumbersArticle();
  const std::vector<std::u16string> faces = HebrewFaces();
  ASSERT_GE(faces.size(), 3u) << "the culmus faces, Ezra SIL and DejaVu Sans";
  for (double ratio : {1.0, 2.0}) {
    HDC dc = TestCreateSurfaceDC(kAreaWidth + kScrollBarWidth, kAreaHeight, ratio);
    for (const std::u16string& face : faces) {
      for (int size : {10, 16, 32, 72}) {
        SCOPED_TRACE(testing::Message() << Narrow(face) << " " << size << " px at " << ratio << "x");
        TextView* view = CreateAreaView(dc, face, size);
        auto* text = static_cast<BYTE*>(std::malloc(article.size()));
        std::copy(article.begin(), article.end(), text);
        ASSERT_EQ(LayoutArticle(view, text, LayoutMode::Replace), kLaidOut);

        // The text bytes of the hanging words (from each first line's
        // body end to the record's end) and of the bodies.
        const std::vector<bool> all(article.size(), true);
        std::vector<bool> numbers = all, bodies = all;
        for (const LineEntry* line = view->Lines; line->Attr != 0; ++line) {
          if (IsRule(line->Attr)) continue;
          for (int p = line->Offset; p < line->Offset + line->Count; ++p) numbers[p] = false;
          if (line->HangWidth != 0)
            for (int p = line->Offset + line->Count; text[p] != 0; ++p) bodies[p] = false;
        }

        int checkedNumbers = 0;
        for (int top = 0; top < view->TotalLines; top += std::max(view->PageLines, 1)) {
          view->TopLine = static_cast<std::uint16_t>(top);
          const TestDeviceImage page = PaintKeeping(view, dc, all);
          const Columns ink = InkColumns(page, 0, page.height);
          ASSERT_GE(ink.last, 0) << "line " << top << ": something is drawn";
          EXPECT_GE(ink.first, static_cast<int>(ratio))
              << "line " << top << ": ink in the window's edge column";
          EXPECT_LT(ink.last, static_cast<int>((kAreaWidth - 1) * ratio))
              << "line " << top << ": ink next to or in the scroll bar";

          int count = 0, shown = 0;
          const LineEntry* line = view->Lines;
          while (count < top && line->Attr != 0) count += DisplayLines(*line++);
          int y = count > top ? line[-1].Height : 0;  // the page starts on a blank half
          bool numbered = false;
          for (int i = 0, n = 0; line[i].Attr != 0 && n < view->PageLines; n += DisplayLines(line[i++]))
            numbered = numbered || line[i].HangWidth != 0;
          if (!numbered) continue;
          const TestDeviceImage numberInk = PaintKeeping(view, dc, numbers);
          const TestDeviceImage bodyInk = PaintKeeping(view, dc, bodies);
          for (; line->Attr != 0 && shown < view->PageLines; ++line) {
            const int band[2] = {static_cast<int>(y * ratio), static_cast<int>((y + line->Height) * ratio)};
            if (line->HangWidth != 0) {
              const Columns number = InkColumns(numberInk, band[0], band[1]);
              const Columns body = InkColumns(bodyInk, band[0], band[1]);
              EXPECT_GE(number.first - body.last, 2)
                  << "paragraph line at " << line->Offset << ": number meets its text";
              ++checkedNumbers;
            }
            y += line->Height * DisplayLines(*line);
            shown += DisplayLines(*line);
          }
        }
        EXPECT_EQ(checkedNumbers, 15) << "every number of Article 1 was looked at";
        FreeView(view, FreeRecord::Release);
      }
    }
    TestDestroySurfaceDC(dc);
  }
}

// A number stands as far from its text in every Article: the hang column
// of the first paragraph is the same width in all twelve.
TEST_F(NumberColumn, EveryArticleGivesItsNumbersTheSameColumn) {
  HDC dc = TestCreateSurfaceDC(kAreaWidth + kScrollBarWidth, kAreaHeight, 1.0);
  for (const std::u16string& face : HebrewFaces()) {
    for (int size : {10, 16, 32, 72}) {
      SCOPED_TRACE(testing::Message() << Narrow(face) << " " << size << " px");
      TextView* view = CreateAreaView(dc, face, size);
      std::vector<int> columns;
      for (int number = 1; number <= 12; ++number) {
        ASSERT_EQ(LayoutArticle(view, LoadArticle(number), LayoutMode::Replace), kLaidOut);
        const LineEntry* line = view->Lines;
        while (line->Attr != 0 && line->HangWidth == 0) ++line;
        columns.push_back(line->HangWidth);
      }
      EXPECT_EQ(*std::min_element(columns.begin(), columns.end()),
                *std::max_element(columns.begin(), columns.end()))
          << testing::PrintToString(columns);
      FreeView(view, FreeRecord::Release);
    }
  }
  TestDestroySurfaceDC(dc);
}

}  // namespace
