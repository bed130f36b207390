// The page as a screen reader reads it (WM_GETOBJECT of the main window):
// the Article in reading order as Copy has it, the drawn lines, where each
// character is drawn, the caret at the top line or the hit, letters only
// where the page shows letters only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/commands.h"
#include "app/page_accessible.h"
#include "export/clipboard_data.h"
#include "platform/accessible.h"
#include "platform/window.h"
#include "tests/app/reader_fixture.h"
#include "text/layout.h"
#include "text/paint.h"

namespace {

constexpr DWORD kUnicodeFont = 1488;
constexpr DWORD kSingleByteFont = 224;

// Runs of white space as one space, none at the ends.
std::u16string Words(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    const bool space = c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
    if (space && (out.empty() || out.back() == u' ')) continue;
    out.push_back(space ? u' ' : c);
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

bool IsMark(char16_t c) { return c >= 0x0591 && c <= 0x05C7 && c != 0x05BE && c != 0x05C0; }
bool IsLetter(char16_t c) { return c >= 0x05D0 && c <= 0x05EA; }
int Count(const std::u16string& text, bool (*kind)(char16_t)) {
  int n = 0;
  for (char16_t c : text) n += kind(c) ? 1 : 0;
  return n;
}

std::u16string ClipboardText() {
  std::size_t length = 0;
  BYTE* data = ReadClipboard(0, length);
  std::u16string text(reinterpret_cast<const char16_t*>(data), length / 2);
  std::free(data);
  return text;
}

class PageAccessible : public ReaderTest {
 protected:
  ACCESSIBLEINFO Describe() const {
    ACCESSIBLEINFO info;
    EXPECT_EQ(Send(WM_GETOBJECT, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
    return info;
  }
  // The index in the line table of the page's first line.
  static int PageFirstLine() {
    return static_cast<int>(FindPageStart(&View()).line - View().Lines);
  }
};

TEST_F(PageAccessible, ReadsTheArticleInReadingOrderAsCopyPutsItOnTheClipboard) {
  Start(DwordLine("FontAsciiBase", kUnicodeFont));
  const ACCESSIBLEINFO info = Describe();
  EXPECT_EQ(info.role, AccessibleRole::Document);
  Command(kCmdCopy);
  const std::u16string copied = ClipboardText();
  ASSERT_FALSE(copied.empty());
  EXPECT_EQ(Words(info.text), Words(copied));
  // Named by the title, which is its first line.
  EXPECT_FALSE(info.name.empty());
  EXPECT_EQ(info.text.substr(0, info.name.size()), info.name);
  // A line of text for each line of the table, each character with a cell.
  EXPECT_EQ(info.lineStarts.size(), View().LineCount);
  EXPECT_EQ(info.characterRects.size(), info.text.size());
  EXPECT_EQ(info.caret, 0);
  EXPECT_GT(Count(info.text, IsMark), 100);
}

TEST_F(PageAccessible, TheCaretAndTheCellsFollowThePage) {
  Start(DwordLine("Lesson", static_cast<DWORD>(LongestArticle())));
  Key(VK_NEXT);
  ASSERT_GT(View().TopLine, 0);
  const ACCESSIBLEINFO info = Describe();
  const int top = PageFirstLine();
  ASSERT_LT(static_cast<std::size_t>(top), info.lineStarts.size());
  EXPECT_EQ(info.caret, info.lineStarts[static_cast<std::size_t>(top)]);
  // Lines above the page have no cells; the top line's lie in its row,
  // inside the text area, and the first character read is the rightmost.
  for (int i = 0; i < info.caret; ++i) {
    const RECT& cell = info.characterRects[static_cast<std::size_t>(i)];
    EXPECT_TRUE(cell.right <= cell.left) << "unit " << i;
  }
  const RECT& first = info.characterRects[static_cast<std::size_t>(info.caret)];
  const RECT& second = info.characterRects[static_cast<std::size_t>(info.caret) + 1];
  EXPECT_EQ(first.top, FindPageStart(&View()).y);
  EXPECT_GT(first.right, first.left);
  EXPECT_LE(first.right, View().Left + View().Width);
  EXPECT_GE(first.left, View().Left);
  EXPECT_LE(second.right, first.right);
}

TEST_F(PageAccessible, ASearchHitTakesTheCaret) {
  Start(DwordLine("Lesson", static_cast<DWORD>(LongestArticle())));
  const int row = PageFirstLine() + 3;
  const LineEntry& line = View().Lines[row];
  View().HitStart = static_cast<std::uint16_t>(line.Offset + 1);
  View().HitEnd = static_cast<std::uint16_t>(line.Offset + 3);
  AnnouncePage(window_, PageCaret::Hit);
  ACCESSIBLEINFO info = Describe();
  EXPECT_GT(info.caret, info.lineStarts[static_cast<std::size_t>(row)]);
  EXPECT_LT(info.caret, info.lineStarts[static_cast<std::size_t>(row) + 1]);
  Key(VK_DOWN);
  info = Describe();
  EXPECT_EQ(info.caret, info.lineStarts[static_cast<std::size_t>(PageFirstLine())]);
}

// The page shows letters only with Hide Vowel Points and with a single-byte
// font; the text is Unicode Hebrew either way.
TEST_F(PageAccessible, LettersOnlyWhereThePageShowsLettersOnly) {
  const struct {
    const char* name;
    DWORD base;
    bool hidePoints;
    bool marks;
  } cases[] = {
      {"unicode font", kUnicodeFont, false, true},
      {"unicode font, points hidden", kUnicodeFont, true, false},
      {"single-byte font", kSingleByteFont, false, false},
  };
  for (const auto& c : cases) {
    Start(DwordLine("FontAsciiBase", c.base));
    if (c.hidePoints) Command(kCmdHidePoints);
    const ACCESSIBLEINFO info = Describe();
    EXPECT_EQ(Count(info.text, IsMark) > 0, c.marks) << c.name;
    EXPECT_GT(Count(info.text, IsLetter), 500) << c.name;
    Stop();
  }
}

}  // namespace
