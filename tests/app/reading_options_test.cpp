// The reading options beyond the handheld's, through the keys a reader
// presses: points hidden and shown, and the zoom of the reading font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/commands.h"
#include "app/reading_options.h"
#include "platform/menu.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "text/layout.h"
#include "text/paint.h"
#include "tests/app/reader_fixture.h"
#include "tests/support/contrast.h"

namespace {

// Adds to the fixture shortcut keys delivered as the message loop delivers them, and a copy of the
// painted page to compare before and after.
class ReadingOptions : public ReaderTest {
 protected:
  // A key with modifiers as the reader's message loop takes it: through the
  // shortcut table first.
  void Shortcut(WPARAM key, KeyModifiers modifiers = KeyModifiers::Control) {
    // TestPressKey queues the key; unlike Pump, the loop below hands each message to
    // TranslateAcceleratorW first, so a key bound in the shortcut table arrives as a command and
    // is not dispatched as a key.
    TestPressKey(window_, key, modifiers);
    // The table is loaded from the program's resources by ID on every call.
    HACCEL shortcuts = LoadAcceleratorsW(AppState.Instance, MAKEINTRESOURCEW(3));
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAcceleratorW(message.hwnd, shortcuts, &message)) continue;
      DispatchMessageW(&message);
    }
  }

  // Every pixel of the client area, as the backing image holds it.
  static std::vector<COLORREF> Page() {
    // Reads row by row through the view's DC, so two captures of the same client size compare
    // element for element; equal vectors mean the same page pixel for pixel.
    RECT area{};
    GetClientRect(AppState.MainWindow, &area);
    std::vector<COLORREF> pixels;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) pixels.push_back(GetPixel(AppState.View->DC, x, y));
    return pixels;
  }
};

TEST_F(ReadingOptions, CtrlHHidesThePointsAndTwiceRestoresThePage) {
  Start(DwordLine("Lesson", LongestArticle()));
  ScrollTo(5);
  const std::vector<COLORREF> pointed = Page();
  EXPECT_FALSE(Checked(kCmdHidePoints));

  Shortcut('H');
  EXPECT_EQ(AppState.HidePoints, 1);
  EXPECT_TRUE(Checked(kCmdHidePoints));
  // With points hidden the page must differ; the second Ctrl+H must bring back the same TopLine
  // and identical pixels.
  EXPECT_NE(Page(), pointed);

  Shortcut('H');
  EXPECT_EQ(AppState.HidePoints, 0);
  EXPECT_FALSE(Checked(kCmdHidePoints));
  EXPECT_EQ(View().TopLine, 5);
  EXPECT_TRUE(Page() == pointed) << "the page pixel for pixel";
  Stop();
  // Stop destroys the window, which is when the settings are saved, so Stored is read only after
  // it.
  EXPECT_EQ(Stored().find("HidePoints"), std::string::npos) << "never on: not written";
}

TEST_F(ReadingOptions, StoredOptionsShowAndAreWrittenBack) {
  // The three stored options are read at start; Ctrl+minus then takes FontSize 20 down one step to
  // 18, and all three must be written back.
  Start(DwordLine("HidePoints", 1) + DwordLine("NightColours", 1) + DwordLine("FontSize", 20));
  EXPECT_EQ(AppState.HidePoints, 1);
  EXPECT_TRUE(Checked(kCmdHidePoints));
  EXPECT_EQ(AppState.NightColours, 1);
  EXPECT_TRUE(Checked(kCmdNightColours));
  Shortcut(VK_OEM_MINUS);
  Stop();
  EXPECT_NE(Stored().find(DwordLine("HidePoints", 1)), std::string::npos) << Stored();
  EXPECT_NE(Stored().find(DwordLine("NightColours", 1)), std::string::npos) << Stored();
  EXPECT_NE(Stored().find(DwordLine("FontSize", 18)), std::string::npos) << Stored();

  // A second run in a new folder: both options start on and are turned off by shortcut, and unlike
  // a never-on option they are written, as zeros.
  Start(DwordLine("HidePoints", 1) + DwordLine("NightColours", 1));
  Shortcut('H');
  Shortcut('I');
  Stop();
  EXPECT_NE(Stored().find(DwordLine("HidePoints", 0)), std::string::npos) << "turned off";
  EXPECT_NE(Stored().find(DwordLine("NightColours", 0)), std::string::npos) << "turned off";
}

TEST_F(ReadingOptions, ZoomKeysStepThroughTheSizeList) {
  struct Case {
    const char* name;
    std::int32_t stored;
    WPARAM key;
    KeyModifiers modifiers;
    std::int32_t size;
  };
  const KeyModifiers control = KeyModifiers::Control;
  // Each case is a fresh start at its stored size: the ends of the list (72 and 10 stay), a
  // skipped size (28 goes to 32), the plus key with or without Shift, Ctrl+0 back to 16, and the
  // key without Ctrl doing nothing.
  const Case cases[] = {
      {"Ctrl+plus from 16", 16, VK_OEM_PLUS, control | KeyModifiers::Shift, 18},
      {"Ctrl+equals from 16", 16, VK_OEM_PLUS, control, 18},
      {"Ctrl+plus at 72", 72, VK_OEM_PLUS, control, 72},
      {"Ctrl+minus from 13", 13, VK_OEM_MINUS, control, 12},
      {"Ctrl+minus at 10", 10, VK_OEM_MINUS, control, 10},
      {"Ctrl+plus from 28 skips 30", 28, VK_OEM_PLUS, control, 32},
      {"Ctrl+0 from 52", 52, '0', control, 16},
      {"plus without Ctrl does nothing", 16, VK_OEM_PLUS, KeyModifiers::None, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(DwordLine("FontSize", static_cast<DWORD>(c.stored)));
    // TopLine is taken before the key because zoom must keep the reading position; the new size
    // must reach both AppState's font and the view's.
    const int top = View().TopLine;
    Shortcut(c.key, c.modifiers);
    EXPECT_EQ(AppState.Font.FontSize, c.size);
    EXPECT_EQ(View().Font.FontSize, c.size) << "the view took the fonts";
    EXPECT_EQ(View().TopLine, top);
    Stop();
  }
}

TEST_F(ReadingOptions, ZoomAndPointsThereAndBackGiveTheSamePage) {
  struct Case {
    const char* name;
    WPARAM there;
    KeyModifiers thereModifiers;
    WPARAM back;
  };
  const KeyModifiers control = KeyModifiers::Control;
  const Case cases[] = {
      {"Ctrl+plus, Ctrl+minus", VK_OEM_PLUS, control | KeyModifiers::Shift, VK_OEM_MINUS},
      {"Ctrl+minus, Ctrl+plus", VK_OEM_MINUS, control, VK_OEM_PLUS},
      {"Ctrl+H twice", 'H', control, 'H'},
  };
  for (const Case& c : cases) {
    // Each round trip is tried after 3 and after 8 Down presses from Home, so the position must
    // come back from more than one starting line.
    for (int down : {3, 8}) {
      SCOPED_TRACE(testing::Message() << c.name << " after Down x" << down);
      // Article 1 at size 16, so every round trip should end at 16 again.
      Start(DwordLine("Lesson", 1) + DwordLine("FontSize", 16));
      Key(VK_HOME);
      for (int i = 0; i < down; ++i) Key(VK_DOWN);
      const int top = View().TopLine;
      const std::vector<COLORREF> page = Page();
      Shortcut(c.there, c.thereModifiers);
      // The return key goes with Ctrl alone, so after Ctrl+Shift+plus the way back to 16 needs no
      // Shift.
      Shortcut(c.back);
      EXPECT_EQ(AppState.Font.FontSize, 16);
      EXPECT_EQ(View().TopLine, top);
      EXPECT_TRUE(Page() == page) << "the page pixel for pixel";
      Stop();
    }
  }
}

TEST_F(ReadingOptions, CtrlWheelZooms) {
  Start(DwordLine("FontSize", 16));
  // Wheel turns are queued and then pumped: +1 with Ctrl steps 16 to 18, -2 takes 18 down two
  // sizes to 14, and -1 without Ctrl leaves the size alone.
  TestTurnWheel(window_, 1, KeyModifiers::Control);
  Pump();
  EXPECT_EQ(AppState.Font.FontSize, 18);
  TestTurnWheel(window_, -2, KeyModifiers::Control);
  Pump();
  EXPECT_EQ(AppState.Font.FontSize, 14);
  TestTurnWheel(window_, -1);
  Pump();
  EXPECT_EQ(AppState.Font.FontSize, 14) << "the wheel alone scrolls";
}

// The pixels of a rectangle of the backing image.
std::vector<COLORREF> Pixels(const RECT& rect) {
  // Unlike Page, masks each pixel to its low 24 bits, so colours compare with plain values such as
  // 0xFFFFFF.
  std::vector<COLORREF> pixels;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) pixels.push_back(GetPixel(AppState.View->DC, x, y) & 0xFFFFFF);
  return pixels;
}
// The first laid-out line of a style on the page (TopLine 0): the text
// area's width across its rows, and the line.
struct PageLine {
  // The first line found; null when no line on the page has the style.
  const LineEntry* line;
  // Starts at the text area's left edge and spans its full width, one line height tall from the
  // line's y.
  RECT rows;
};
PageLine FirstLineOfStyle(const TextView& view, int style) {
  // Walks the line table until the entry whose Attr is zero, adding each line's height times its
  // display line count to y; rule lines are skipped, and the style is the low five bits of Attr.
  int y = view.Top;
  for (const LineEntry* line = view.Lines; line->Attr != 0; ++line) {
    if (!IsRule(line->Attr) && (line->Attr & 0x1F) == style)
      return {line, RECT{view.Left, y, view.Left + view.Width, y + line->Height}};
    y += line->Height * DisplayLines(*line);
  }
  // A null line and an empty rectangle when nothing matches; the callers assert against the null.
  return {nullptr, {}};
}

TEST_F(ReadingOptions, NightColoursKeepTheirContrastAsPainted) {
  // A stored font name, so this start is not a first start and no font chooser opens.
  Start("\"FontName\"=\"David CLM\"\n");
  TextView& view = View();
  // FirstLineOfStyle counts from the top of the table, so its rectangles match the painted page
  // only at TopLine 0.
  ASSERT_EQ(view.TopLine, 0);
  Shortcut('I');
  ASSERT_EQ(AppState.NightColours, 1);
  EXPECT_TRUE(Checked(kCmdNightColours));

  const PageLine title = FirstLineOfStyle(view, 0x1C);
  const PageLine body = FirstLineOfStyle(view, 0x11);
  ASSERT_NE(title.line, nullptr);
  ASSERT_NE(body.line, nullptr);
  const RECT area{view.Left, view.Top, view.Left + view.Width, view.Top + view.Height};
  // The commonest colour in the text area is taken as the page colour, and each line's ink is read
  // against it.
  const COLORREF page = MostFrequent(Pixels(area));
  EXPECT_LT(Luminance(page), 0.05) << "a dark page";
  const COLORREF bodyInk = Ink(Pixels(body.rows), page);
  const COLORREF titleInk = Ink(Pixels(title.rows), page);
  EXPECT_GE(Contrast(bodyInk, page), 7.0) << std::hex << bodyInk << " on " << page;
  EXPECT_GE(Contrast(titleInk, page), 4.5) << std::hex << titleInk << " on " << page;
  EXPECT_NE(titleInk, bodyInk) << "titles stand out by colour";

  // Marks the whole first body line as the hit through its offset range, then repaints directly
  // with PaintView rather than through messages.
  view.HitStart = body.line->Offset;
  view.HitEnd = static_cast<std::uint16_t>(body.line->Offset + body.line->Count);
  PaintView(&view, PaintErase::Erase);
  const std::vector<COLORREF> hit =
      Pixels(RECT{body.line->X, body.rows.top, body.line->X + body.line->Width, body.rows.bottom});
  const COLORREF hitBack = MostFrequent(hit);
  const COLORREF hitInk = Ink(hit, hitBack);
  EXPECT_NE(hitBack, page) << "the hit stands out by its background";
  EXPECT_GE(Contrast(hitInk, hitBack), 4.5) << std::hex << hitInk << " on " << hitBack;
  std::printf("night contrast: body %.1f, title %.1f, hit %.1f\n", Contrast(bodyInk, page),
              Contrast(titleInk, page), Contrast(hitInk, hitBack));

  view.HitStart = view.HitEnd = 0;
  Shortcut('I');
  EXPECT_EQ(AppState.NightColours, 0);
  EXPECT_EQ(MostFrequent(Pixels(area)), 0xFFFFFFu) << "white again by day";
  Stop();
  EXPECT_EQ(Stored().find("NightColours"), std::string::npos) << "off as before: not written";
}

// 0 reads as 16, a size between entries steps to the next entry (13 to 14), and past either end a
// step back into the list works while a step further out keeps the size: 100 smaller gives 72, 100
// larger stays 100.
TEST(SteppedFontSize, NeighboursInTheList) {
  EXPECT_EQ(SteppedFontSize(0, ZoomStep::Larger), 18) << "not set reads as 16";
  EXPECT_EQ(SteppedFontSize(13, ZoomStep::Larger), 14);
  EXPECT_EQ(SteppedFontSize(100, ZoomStep::Smaller), 72);
  EXPECT_EQ(SteppedFontSize(100, ZoomStep::Larger), 100);
  EXPECT_EQ(SteppedFontSize(8, ZoomStep::Larger), 10);
  EXPECT_EQ(SteppedFontSize(8, ZoomStep::Smaller), 8);
}

}  // namespace
