// With a Hebrew interface the layer lays out right to left: the menu bar
// from the right, dialogs mirrored (a control's x measured from the right),
// message boxes right to left, all in Hebrew.
#include <gtest/gtest.h>

#include <vector>

#include "platform/commandbar.h"
#include "platform/dialog.h"
#include "platform/language.h"
#include "platform/msgbox.h"
#include "platform/testing.h"
#include "tests/platform/window_fixture.h"
#include "tests/res/ui_resource_table.h"

namespace {
// The face list's control ID inside dialog resource 105, found with GetDlgItem.
constexpr int kFaceList = 1001;
// Tool-tip strings by index for TB_SETTOOLTIPS, which is sent with count 2; index 1 holds the
// English text that the Hebrew interface must show translated.
const LPCWSTR kToolTips[] = {nullptr, u"Previous Article"};
const TBBUTTON kPreviousButton{0, 110, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1};

class RightToLeftTest : public RecordingWindow {
 protected:
  // The UI resource tables are installed for each test. TearDown puts the thread back to English
  // and removes them, so later tests start in English.
  void SetUp() override {
    RecordingWindow::SetUp();
    InstallUiResources();
  }
  void TearDown() override {
    SetThreadUILanguage(LANG_ENGLISH_US);
    InstallResources(nullptr, 0);
    RecordingWindow::TearDown();
  }

  // The face list's distances from the font dialog's left and right edges
  // (screen pixels), as WM_INITDIALOG finds them, and after the dialog
  // moves it to x = 7 from its procedure.
  struct Gaps {
    int left, right, movedLeft, movedRight;
  };
  static void Measure(HWND dialog, int* left, int* right) {
    RECT box{}, list{};
    GetWindowRect(dialog, &box);
    GetWindowRect(GetDlgItem(dialog, kFaceList), &list);
    *left = list.left - box.left;
    *right = box.right - list.right;
  }
  // A DLGPROC must be a plain function pointer, so the lambda captures nothing and writes to a
  // static. DialogBoxParamW is modal and returns once EndDialog runs inside WM_INITDIALOG.
  static Gaps FaceListGaps() {
    static Gaps gaps;
    const DLGPROC proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message != WM_INITDIALOG) return FALSE;
      Measure(dialog, &gaps.left, &gaps.right);
      // After the move to x = 7, the second measurement shows whether the dialog counts a
      // control's x from the left or from the right.
      MoveWindow(GetDlgItem(dialog, kFaceList), 7, 7, 50, 50, TRUE);
      Measure(dialog, &gaps.movedLeft, &gaps.movedRight);
      EndDialog(dialog, IDOK);
      return TRUE;
    };
    DialogBoxParamW(nullptr, MAKEINTRESOURCEW(105), nullptr, proc, 0);
    return gaps;
  }
};

TEST_F(RightToLeftTest, TheMenuBarStartsAtTheRightInHebrewWithHebrewMenusAndToolTips) {
  for (LANGID language : {LANG_ENGLISH_US, LANG_HEBREW_IL}) {
    SetThreadUILanguage(language);
    // The window is made anew for each language and destroyed at the end of the pass, so the bar
    // is always laid out in the current language.
    Create(WS_VISIBLE);
    HWND bar = CommandBar_Create(nullptr, window_, 1);
    ASSERT_TRUE(CommandBar_InsertMenubar(bar, nullptr, 102, 0));
    SendMessageW(bar, TB_SETTOOLTIPS, 2, reinterpret_cast<LPARAM>(kToolTips));
    SendMessageW(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&kPreviousButton));
    Pump();
    RECT frame{};
    GetWindowRect(window_, &frame);
    const RECT file = TestMenuTitleRect(bar, 0);
    const RECT go = TestMenuTitleRect(bar, 1);
    const bool hebrew = language == LANG_HEBREW_IL;
    // The first six units are the first title with its '&' and the newline. Both titles are six
    // units long: four letters plus '&' and '\n'.
    EXPECT_EQ(TestShownMenus(bar).substr(0, 6), hebrew ? u"&קובץ\n" : u"&File\n");
    EXPECT_EQ(TestBarToolTip(bar, 1), hebrew ? u"הפרק הקודם" : u"Previous Article");
    if (hebrew) {
      // go.right - 1 lets the titles touch: the test needs only file.left >= go.right.
      EXPECT_GT(file.left, go.right - 1) << "the first menu is at the right of the second";
      EXPECT_LT(frame.right - file.right, file.left - frame.left) << "near the right edge";
    } else {
      EXPECT_LT(file.right, go.left + 1);
      EXPECT_LT(file.left - frame.left, frame.right - file.right);
    }
    DestroyWindow(window_);
    window_ = nullptr;
  }
}

TEST_F(RightToLeftTest, ADialogsControlsAreMeasuredFromTheRightInHebrew) {
  // English is measured first, while the thread is still in its default language. Mirroring means
  // Hebrew's right gap equals English's left gap, and moving to x = 7 in Hebrew leaves 7 pixels
  // from the right.
  const Gaps english = FaceListGaps();
  SetThreadUILanguage(LANG_HEBREW_IL);
  const Gaps hebrew = FaceListGaps();
  EXPECT_LT(english.left, english.right) << "the face list is at the left in English";
  EXPECT_EQ(hebrew.right, english.left) << "and as far from the right edge in Hebrew";
  EXPECT_EQ(hebrew.movedRight, english.movedLeft) << "moving it measures from the right too";
  EXPECT_EQ(hebrew.movedLeft, english.movedRight);
}

TEST_F(RightToLeftTest, AMessageBoxIsHebrewAndRightToLeft) {
  SetThreadUILanguage(LANG_HEBREW_IL);
  Create(WS_VISIBLE);
  Pump();
  static std::u16string text;
  static bool rightToLeft = false;
  // MessageBoxW blocks in its own loop, so the checks run from a callback queued beforehand. They
  // store into statics, because the lambda captures nothing, and close the box so that the call
  // returns.
  TestRunLater(0, [] {
    text = TestOpenMessageBox();
    rightToLeft = TestOpenMessageBoxRightToLeft();
    TestCloseMessageBox();
  });
  MessageBoxW(window_, u"Not Found!", u"Kestro (Vowels)", MB_OK);
  EXPECT_EQ(text, u"לא נמצא!");
  EXPECT_TRUE(rightToLeft);
}
}  // namespace
