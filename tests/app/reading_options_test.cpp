// The reading options beyond the handheld's, through the keys a reader
// presses: points hidden and shown, and the zoom of the reading font.
#include <gtest/gtest.h>

#include <vector>

#include "app/commands.h"
#include "app/reading_options.h"
#include "platform/menu.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/app/reader_fixture.h"

namespace {

class ReadingOptions : public ReaderTest {
 protected:
  // A key with modifiers as the reader's message loop takes it: through the
  // shortcut table first.
  void Shortcut(WPARAM key, KeyModifiers modifiers = KeyModifiers::Control) {
    TestPressKey(window_, key, modifiers);
    HACCEL shortcuts = LoadAcceleratorsW(AppState.Instance, MAKEINTRESOURCEW(3));
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAcceleratorW(message.hwnd, shortcuts, &message)) continue;
      DispatchMessageW(&message);
    }
  }

  // Every pixel of the client area, as the backing image holds it.
  static std::vector<COLORREF> Page() {
    RECT area{};
    GetClientRect(AppState.MainWindow, &area);
    std::vector<COLORREF> pixels;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) pixels.push_back(GetPixel(View().DC, x, y));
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
  EXPECT_NE(Page(), pointed);

  Shortcut('H');
  EXPECT_EQ(AppState.HidePoints, 0);
  EXPECT_FALSE(Checked(kCmdHidePoints));
  EXPECT_EQ(View().TopLine, 5);
  EXPECT_TRUE(Page() == pointed) << "the page pixel for pixel";
  Stop();
  EXPECT_EQ(Stored().find("HidePoints"), std::string::npos) << "never on: not written";
}

TEST_F(ReadingOptions, StoredOptionsShowAndAreWrittenBack) {
  Start(DwordLine("HidePoints", 1) + DwordLine("FontSize", 20));
  EXPECT_EQ(AppState.HidePoints, 1);
  EXPECT_TRUE(Checked(kCmdHidePoints));
  Shortcut(VK_OEM_MINUS);
  Stop();
  EXPECT_NE(Stored().find(DwordLine("HidePoints", 1)), std::string::npos) << Stored();
  EXPECT_NE(Stored().find(DwordLine("FontSize", 18)), std::string::npos) << Stored();

  Start(DwordLine("HidePoints", 1));
  Shortcut('H');
  Stop();
  EXPECT_NE(Stored().find(DwordLine("HidePoints", 0)), std::string::npos) << "turned off";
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
    const int top = View().TopLine;
    Shortcut(c.key, c.modifiers);
    EXPECT_EQ(AppState.Font.FontSize, c.size);
    EXPECT_EQ(View().Font.FontSize, c.size) << "the view took the fonts";
    EXPECT_EQ(View().TopLine, top);
    Stop();
  }
}

TEST_F(ReadingOptions, CtrlWheelZooms) {
  Start(DwordLine("FontSize", 16));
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

TEST(SteppedFontSize, NeighboursInTheList) {
  EXPECT_EQ(SteppedFontSize(0, ZoomStep::Larger), 18) << "not set reads as 16";
  EXPECT_EQ(SteppedFontSize(13, ZoomStep::Larger), 14);
  EXPECT_EQ(SteppedFontSize(100, ZoomStep::Smaller), 72);
  EXPECT_EQ(SteppedFontSize(100, ZoomStep::Larger), 100);
  EXPECT_EQ(SteppedFontSize(8, ZoomStep::Larger), 10);
  EXPECT_EQ(SteppedFontSize(8, ZoomStep::Smaller), 8);
}

}  // namespace
