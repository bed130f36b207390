// Modal dialogs from templates: the messages their procedure gets, how
// they end, what they show, and the templates themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/colour_scheme.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/platform/window_fixture.h"
#include "tests/res/ui_resource_table.h"
#include "tests/support/contrast.h"

namespace {
constexpr DWORD kPocketStyle = 0x90C80840;  // popup, visible, caption, system menu, centred, font
// Run passes this as the creation parameter, and the first test checks that it arrives unchanged
// as the lParam of WM_INITDIALOG.
constexpr LPARAM kParameter = 0x5EC7;

// Builds a template of 160 by 160 dialog units with no controls. The size tests compute their
// expected pixels from these two numbers. The extended style defaults to WS_EX_CAPTIONOKBTN, so
// the caption OK shows unless a caller passes something else.
DialogTemplate ChooseSectionLike(DWORD exStyle = WS_EX_CAPTIONOKBTN) {
  return DialogTemplate{.style = kPocketStyle,
                        .exStyle = exStyle,
                        .width = 160,
                        .height = 160,
                        .title = u"Choose Section",
                        .fontName = u"System",
                        .pointSize = 8};
}

// RecordingWindow supplies the owner window_ and its recorded messages (Of, received_). The dialog
// procedure's state is static because DialogProc must be a plain function pointer, so SetUp has to
// reset it for every test.
class DialogTest : public RecordingWindow {
 protected:
  void SetUp() override {
    RecordingWindow::SetUp();
    // The statics outlive each test, so without this reset one test's messages and answer would
    // leak into the next.
    got_.clear();
    answer_ = nullptr;
    dialog_ = nullptr;
    Create(WS_VISIBLE);
    Pump();
    // Drops the owner's own creation messages, so Of() only reports what arrives while the test
    // runs.
    received_.clear();
  }

  // Runs a dialog from `layout` owned by the test's window.
  INT_PTR Run(const DialogTemplate& layout = ChooseSectionLike(), HWND owner = nullptr) {
    // Keeping the bytes in a local is enough because DialogBoxIndirectParamW is modal: it returns
    // only after the dialog has ended. It returns EndDialog's value, or -1 when the template is
    // refused.
    const std::vector<BYTE> bytes = EncodeDialogTemplate(layout);
    return DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                   owner != nullptr ? owner : window_, DialogProc, kParameter);
  }

  // What the dialog procedure got, in order.
  static std::vector<Received> Got(UINT message) {
    // Each call rescans got_ and returns copies of the matching entries in arrival order. Calling
    // it twice for the same message therefore gives the same list.
    std::vector<Received> found;
    for (const Received& entry : got_)
      if (entry.message == message) found.push_back(entry);
    return found;
  }

  // Every message is recorded before answer_ sees it, so got_ also holds the messages the answer
  // handles or uses to end the dialog.
  static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    got_.push_back(Received{message, wParam, lParam});
    // Lambdas that run later through TestRunLater aim their gestures at this handle. After the
    // dialog ends, the handle stays stale, and the tests probe it with IsWindow and GetParent.
    if (message == WM_INITDIALOG) dialog_ = dialog;
    return answer_ ? answer_(dialog, message, wParam, lParam) : FALSE;
  }

  // Gives screen coordinates that include the caption strip. If the call fails, the rect stays all
  // zero.
  static RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }
  // The client rect starts at 0,0, so right and bottom are the width and height.
  static RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
  }

  static std::vector<Received> got_;
  // The procedure's answer to each message; FALSE (the default handling)
  // when not set.
  static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> answer_;
  static HWND dialog_;
};

std::vector<Received> DialogTest::got_;
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> DialogTest::answer_;
HWND DialogTest::dialog_ = nullptr;

TEST_F(DialogTest, EscapeEnterAndTheCaptionOkEndTheDialogThroughWmCommand) {
  struct Case {
    const char* name;
    std::function<void()> gesture;
    INT_PTR result;
  };
  // The three gestures must each produce exactly one WM_COMMAND, whose id is also the value the
  // dialog returns.
  const Case cases[] = {
      {"Escape", [] { TestPressKey(dialog_, VK_ESCAPE); }, IDCANCEL},
      {"Enter", [] { TestPressKey(dialog_, VK_RETURN); }, IDOK},
      {"caption OK", [] { TestClickCaptionOk(dialog_); }, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got_.clear();
    // This is scheduled before Run, because Run blocks until the dialog ends. The gesture
    // therefore fires inside the modal loop, after WM_INITDIALOG has set dialog_.
    TestRunLater(0, c.gesture);
    EXPECT_EQ(Run(), c.result);
    ASSERT_FALSE(got_.empty());
    EXPECT_EQ(got_.front().message, WM_INITDIALOG) << "nothing comes before WM_INITDIALOG";
    EXPECT_EQ(got_.front().lParam, kParameter);
    ASSERT_FALSE(Got(WM_ACTIVATE).empty());
    EXPECT_EQ(LOWORD(Got(WM_ACTIVATE)[0].wParam), WA_ACTIVE);
    ASSERT_EQ(Got(WM_COMMAND).size(), 1u);
    EXPECT_EQ(LOWORD(Got(WM_COMMAND)[0].wParam), c.result);
    EXPECT_TRUE(Got(WM_KEYDOWN).empty()) << "Enter and Escape are commands, not keys";
    EXPECT_EQ(Got(WM_DESTROY).size(), 1u);
    EXPECT_EQ(got_.back().message, WM_DESTROY) << "nothing comes after WM_DESTROY";
    EXPECT_FALSE(IsWindow(dialog_));
    // GetParent of a destroyed handle gives nullptr.
    EXPECT_EQ(GetParent(dialog_), nullptr);
  }
}

TEST_F(DialogTest, TemplateSizeIsInDialogUnitsBelowTheCaptionStrip) {
  const LONG units = GetDialogBaseUnits();
  ASSERT_GT(LOWORD(units), 0);
  ASSERT_GT(HIWORD(units), 0);
  RECT frame{}, client{};
  bool okShown = false;
  // Everything is measured inside WM_INITDIALOG, which ends the dialog with 7 before it has ever
  // shown.
  answer_ = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message != WM_INITDIALOG) return FALSE;
    frame = WindowRect(dialog);
    client = ClientRect(dialog);
    okShown = TestCaptionOkShown(dialog);
    EndDialog(dialog, 7);
    return TRUE;
  };
  EXPECT_EQ(Run(), 7) << "a dialog ended inside WM_INITDIALOG never shows";
  // The width rounds to the nearest pixel; the height truncates. With base units of 8 and 16, the
  // width is (1280 + 2) / 4 = 320 and the height is 2560 / 8 = 320.
  EXPECT_EQ(client.right, (160 * LOWORD(units) + 2) / 4);
  EXPECT_EQ(client.bottom, 160 * HIWORD(units) / 8);
  // A frame no more than 2 pixels wider than the client leaves no room for a scroll bar.
  EXPECT_NEAR(frame.right - frame.left, client.right, 2) << "no scroll bar without a range";
  EXPECT_GT(frame.bottom - frame.top, client.bottom + 10)
      << "the caption strip lies above the client";
  EXPECT_TRUE(okShown);
  const RECT owner = WindowRect(window_);
  // Equal margins on both sides mean the dialog is centred horizontally on the owner.
  EXPECT_EQ(frame.left - owner.left, owner.right - frame.right) << "DS_CENTER centres it";
}

TEST_F(DialogTest, ShInitDialogCoversTheOwnerAndSendsTheNewSize) {
  struct Case {
    DWORD flags;
    bool okShown;
  };
  // What the index dialog and the font chooser pass, outside full-screen
  // mode and in it.
  for (const Case c : {Case{30 | SHIDIF_DONEBUTTON, true}, Case{30, false}}) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags);
    got_.clear();
    // Starts as the opposite of the expected value, so the check fails if WM_INITDIALOG never ran.
    bool okShown = !c.okShown;
    answer_ = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message == WM_INITDIALOG) {
        SHINITDLGINFO info{SHIDIM_FLAGS, dialog, c.flags};
        EXPECT_TRUE(SHInitDialog(&info));
        okShown = TestCaptionOkShown(dialog);
      }
      return FALSE;
    };
    TestRunLater(0, [] { TestPressKey(dialog_, VK_ESCAPE); });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(okShown, c.okShown);
    // SHInitDialog resizes the dialog once, and that resize sends exactly one WM_SIZE.
    ASSERT_EQ(Got(WM_SIZE).size(), 1u);
    const RECT owner = WindowRect(window_);
    // The new client width equals the owner's whole window width.
    EXPECT_EQ(LOWORD(Got(WM_SIZE)[0].lParam), owner.right - owner.left);
    const int height = HIWORD(Got(WM_SIZE)[0].lParam);
    EXPECT_LT(height, owner.bottom - owner.top) << "the caption strip takes the top";
    // The height must lie strictly between 90% of the owner's height and the full height. For an
    // owner 500 high, that means 451 to 499.
    EXPECT_GT(height, (owner.bottom - owner.top) * 9 / 10) << "the strip is slim";
  }
  // A plain window that is not a dialog is refused.
  SHINITDLGINFO notADialog{SHIDIM_FLAGS, window_, 30};
  EXPECT_FALSE(SHInitDialog(&notADialog));
}

TEST_F(DialogTest, ACoveringDialogFollowsItsOwner) {
  // The desktop may place or size the owner only after the dialog opened.
  answer_ = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) {
      SHINITDLGINFO info{SHIDIM_FLAGS, dialog, 30};
      SHInitDialog(&info);
    }
    return FALSE;
  };
  RECT ownerAfter{}, dialogAfter{};
  // The owner is moved and resized after the dialog has opened. The check runs 50 ms later, once
  // the dialog has had a chance to follow.
  TestRunLater(0, [this] { MoveWindow(window_, 40, 30, 400, 500, TRUE); });
  TestRunLater(50, [&] {
    ownerAfter = WindowRect(window_);
    dialogAfter = WindowRect(dialog_);
    TestPressKey(dialog_, VK_ESCAPE);
  });
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_EQ(ownerAfter.right - ownerAfter.left, 400);
  EXPECT_EQ(dialogAfter.left, ownerAfter.left);
  EXPECT_EQ(dialogAfter.top, ownerAfter.top);
  EXPECT_EQ(dialogAfter.right, ownerAfter.right);
  EXPECT_EQ(dialogAfter.bottom, ownerAfter.bottom);
  // The first WM_SIZE comes from SHInitDialog and the second from following the owner, with the
  // owner's new width of 400.
  ASSERT_EQ(Got(WM_SIZE).size(), 2u);
  EXPECT_EQ(LOWORD(Got(WM_SIZE)[1].lParam), 400);
}

TEST_F(DialogTest, ACoveringDialogTakesTheOwnersInputAndIsInFront) {
  // Drawn inside the owner's window: what lands there reaches the dialog.
  answer_ = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) {
      SHINITDLGINFO info{SHIDIM_FLAGS, dialog, 30};
      SHInitDialog(&info);
    }
    return FALSE;
  };
  HWND front = nullptr;
  // The key and the click both aim at the owner. The foreground window is read before Escape ends
  // the dialog.
  TestRunLater(0, [this, &front] {
    TestPressKey(window_, VK_DOWN);
    TestClick(window_, 5, 80);
    front = GetForegroundWindow();
    TestPressKey(dialog_, VK_ESCAPE);
  });
  EXPECT_EQ(Run(), IDCANCEL);
  // Delivers anything still queued for the owner before checking that it got nothing.
  Pump();
  EXPECT_TRUE(Of(WM_KEYDOWN).empty()) << "the owner took a key";
  EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty()) << "the owner took a click";
  ASSERT_EQ(Got(WM_LBUTTONDOWN).size(), 1u) << "the click on the owner's place reached the dialog";
  EXPECT_EQ(LOWORD(Got(WM_LBUTTONDOWN)[0].lParam), 5);
  // The owner's y of 80 turns into a smaller dialog client y, because the dialog's client starts
  // below its caption strip.
  EXPECT_LT(HIWORD(Got(WM_LBUTTONDOWN)[0].lParam), 80) << "client coordinates, below the strip";
  ASSERT_FALSE(Got(WM_ACTIVATE).empty());
  EXPECT_EQ(LOWORD(Got(WM_ACTIVATE)[0].wParam), WA_ACTIVE);
  EXPECT_EQ(front, dialog_) << "the dialog is the window in front";
  // Once the dialog has ended, the owner takes keys and the foreground again.
  TestPressKey(window_, VK_DOWN);
  Pump();
  EXPECT_EQ(Of(WM_KEYDOWN).size(), 1u) << "the owner takes keys again afterwards";
  EXPECT_EQ(GetForegroundWindow(), window_);
}

TEST_F(DialogTest, ClicksKeysAndTheScrollBarReachTheProcedure) {
  bool barShown = false;
  int sizeWidth = 0;
  int widthBefore = 0;
  answer_ = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
    switch (message) {
      case WM_INITDIALOG: {
        widthBefore = ClientRect(dialog).right;
        // Setting a range gives the dialog a vertical bar, unlike the template test, where no
        // range means no bar.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, 10, 0, 0, 0};
        SetScrollInfo(dialog, SB_VERT, &info, TRUE);
        barShown = TestScrollBarShown(dialog);
        return FALSE;
      }
      // Records the width the dialog reports after the bar takes its share of the client.
      case WM_SIZE: sizeWidth = LOWORD(lParam); return FALSE;
      // Returning TRUE marks the key as handled. Each key must still reach the procedure exactly
      // once.
      case WM_KEYDOWN: return TRUE;
      // EndDialog ends the dialog even though the procedure returns FALSE, and Run returns 42.
      case WM_LBUTTONDOWN: EndDialog(dialog, 42); return FALSE;
      default: return FALSE;
    }
  };
  TestRunLater(0, [] {
    TestPressKey(dialog_, VK_DOWN);
    TestScroll(dialog_, ScrollGesture::ArrowDown);
    TestClick(dialog_, 30, 5);
  });
  EXPECT_EQ(Run(), 42) << "EndDialog's value";
  EXPECT_TRUE(barShown);
  // For a client 320 wide and a bar 13 wide, WM_SIZE must report 307.
  EXPECT_EQ(sizeWidth, widthBefore - GetSystemMetrics(SM_CXVSCROLL))
      << "the bar narrows the client";
  ASSERT_EQ(Got(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Got(WM_KEYDOWN)[0].wParam, VK_DOWN);
  ASSERT_FALSE(Got(WM_VSCROLL).empty());
  EXPECT_EQ(LOWORD(Got(WM_VSCROLL)[0].wParam), SB_LINEDOWN);
  ASSERT_EQ(Got(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(LOWORD(Got(WM_LBUTTONDOWN)[0].lParam), 30);
  EXPECT_EQ(HIWORD(Got(WM_LBUTTONDOWN)[0].lParam), 5) << "client coordinates, below the strip";
}

TEST_F(DialogTest, PaintingGoesIntoTheBackingImage) {
  // As the index dialog paints: its erase asks for a paint without erasing.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Starts TRUE, so a paint that never reports fErase as FALSE fails the test.
  BOOL erasedByDefault = TRUE;
  answer_ = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_ERASEBKGND) {
      RECT client;
      GetClientRect(dialog, &client);
      // Fills gray with the DC carried in wParam, then returns TRUE to say the background is done.
      FillRect(reinterpret_cast<HDC>(wParam), &client,
               static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
      // Invalidating without erasing queues the second WM_PAINT, and that paint must not erase
      // again.
      InvalidateRect(dialog, nullptr, FALSE);
      return TRUE;
    }
    if (message != WM_PAINT) return FALSE;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    const RECT area{5, 5, 15, 15};
    FillRect(dc, &area, red);
    EndPaint(dialog, &paint);
    // On the first paint, only the erase flag is recorded. The second paint reads the screen back:
    // (10,10) lies inside the red square from 5 to 15, and (20,20) lies outside it, where the gray
    // from the erase should remain.
    if (Got(WM_PAINT).size() == 1) {
      erasedByDefault = paint.fErase;
    } else {
      HDC look = GetDC(dialog);
      // Ends with 1 only when both pixels match, and with 0 otherwise.
      EndDialog(dialog, static_cast<INT_PTR>(GetPixel(look, 10, 10) == RGB(255, 0, 0) &&
                                             GetPixel(look, 20, 20) == RGB(128, 128, 128)));
      ReleaseDC(dialog, look);
    }
    return TRUE;
  };
  EXPECT_EQ(Run(), 1) << "red where painted, the procedure's own background elsewhere";
  EXPECT_FALSE(erasedByDefault) << "the procedure erased";
  EXPECT_EQ(Got(WM_PAINT).size(), 2u);
  EXPECT_EQ(Got(WM_ERASEBKGND).size(), 1u) << "only the first paint erased";
  // Deleted only after Run has returned, when no paint can use the brush any more.
  DeleteObject(red);
}

TEST_F(DialogTest, TheOwnerTakesNoInputWhileTheDialogRuns) {
  TestRunLater(0, [this] {
    // This click on the owner is made while the dialog runs and must be dropped, not queued for
    // later.
    TestClick(window_, 5, 5);
    TestPressKey(dialog_, VK_ESCAPE);
  });
  EXPECT_EQ(Run(), IDCANCEL);
  Pump();
  EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
  TestClick(window_, 5, 5);
  Pump();
  EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), 1u) << "the owner takes input again afterwards";
}

// A dialog whose procedure opens a second one, owned by the first.
class NestedDialogTest : public DialogTest {
 protected:
  // The message is posted rather than sent, so the inner dialog opens from the outer dialog's
  // modal loop, after WM_INITDIALOG has returned.
  static constexpr UINT kOpenInner = WM_USER + 1;
  static INT_PTR InnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) inner_ = dialog;
    // Records whether the outer dialog still existed when the inner one was destroyed. This is how
    // the tests show that the inner dialog ends first.
    if (message == WM_DESTROY) outerAliveAtInnerEnd_ = IsWindow(dialog_) != FALSE;
    innerGot_.push_back(Received{message, wParam, lParam});
    return FALSE;
  }
  // Every nested test uses the same outer procedure. It opens the inner dialog, and then a second
  // one once the first has ended.
  void SetUp() override {
    DialogTest::SetUp();
    inner_ = nullptr;
    innerGot_.clear();
    innerResult_ = 0;
    outerAliveAfterInner_ = outerAliveAtInnerEnd_ = false;
    answer_ = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message == WM_INITDIALOG) PostMessageW(dialog, kOpenInner, 0, 0);
      if (message != kOpenInner) return FALSE;
      const std::vector<BYTE> bytes = EncodeDialogTemplate(ChooseSectionLike());
      // Owned by the outer dialog, and blocks until the inner dialog ends.
      innerResult_ = DialogBoxIndirectParamW(
          nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), dialog, InnerProc, 0);
      outerAliveAfterInner_ = IsWindow(dialog) != FALSE;
      // While the program closes, no further dialog opens.
      secondResult_ = DialogBoxIndirectParamW(
          nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), dialog, InnerProc, 0);
      return TRUE;
    };
  }
  // Counts rather than copies, because the nested tests only need numbers.
  static std::size_t InnerGot(UINT message) {
    return static_cast<std::size_t>(
        std::count_if(innerGot_.begin(), innerGot_.end(),
                      [message](const Received& entry) { return entry.message == message; }));
  }

  static HWND inner_;
  static std::vector<Received> innerGot_;
  static INT_PTR innerResult_;
  static bool outerAliveAfterInner_;
  static bool outerAliveAtInnerEnd_;
  static INT_PTR secondResult_;
};
HWND NestedDialogTest::inner_ = nullptr;
std::vector<Received> NestedDialogTest::innerGot_;
INT_PTR NestedDialogTest::innerResult_ = 0;
bool NestedDialogTest::outerAliveAfterInner_ = false;
bool NestedDialogTest::outerAliveAtInnerEnd_ = false;
INT_PTR NestedDialogTest::secondResult_ = 0;

TEST_F(NestedDialogTest, TheInnerDialogEndsFirstAndTakesTheKeys) {
  // The Escape goes to the inner dialog; once it has ended, and the second
  // inner one too, Enter ends the outer one.
  TestRunLater(50, [] {
    EXPECT_NE(inner_, nullptr) << "the inner dialog is open";
    TestPressKey(inner_, VK_ESCAPE);
    TestRunLater(50, [] { TestPressKey(inner_, VK_ESCAPE); });
    TestRunLater(100, [] { TestPressKey(dialog_, VK_RETURN); });
  });
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(innerResult_, IDCANCEL);
  EXPECT_TRUE(outerAliveAfterInner_);
  EXPECT_EQ(GetParent(inner_), nullptr) << "gone";
  ASSERT_EQ(Got(WM_COMMAND).size(), 1u) << "the outer dialog saw only its own Enter";
  EXPECT_EQ(LOWORD(Got(WM_COMMAND)[0].wParam), IDOK);
  // There were two inner dialogs, and each was destroyed once.
  EXPECT_EQ(InnerGot(WM_DESTROY), 2u) << "once each";
  EXPECT_EQ(secondResult_, IDCANCEL);
}

TEST_F(NestedDialogTest, ACloseRequestEndsBothAndNoDialogOpensUntilTheOwnerHasIt) {
  // Sends WM_CLOSE to the owner while both dialogs are open. Both dialogs end with IDCANCEL, the
  // second inner one never opens, and the owner receives the close only afterwards.
  TestRunLater(50, [this] { TestSendFromOutside(window_, WM_CLOSE, 0); });
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_EQ(innerResult_, IDCANCEL);
  EXPECT_TRUE(outerAliveAtInnerEnd_) << "the inner dialog ends first";
  EXPECT_EQ(secondResult_, IDCANCEL);
  EXPECT_EQ(InnerGot(WM_INITDIALOG), 1u) << "the second one never opened";
  EXPECT_EQ(InnerGot(WM_DESTROY), 1u);
  EXPECT_EQ(Got(WM_DESTROY).size(), 1u);
  EXPECT_TRUE(Of(WM_CLOSE).empty()) << "not while a dialog is open";
  Pump();
  // After the close reaches the owner, the test expects the owner window to be gone.
  EXPECT_EQ(Of(WM_CLOSE).size(), 1u) << "then the owner gets the request";
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(NestedDialogTest, QuittingEndsBothWithCancelInnermostFirst) {
  // The quit arrives while both dialogs are in their modal loops.
  TestRunLater(50, [] { PostQuitMessage(3); });
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_EQ(innerResult_, IDCANCEL);
  EXPECT_TRUE(outerAliveAtInnerEnd_) << "the inner dialog ends first";
  EXPECT_TRUE(Got(WM_COMMAND).empty()) << "closing sends no command";
  EXPECT_EQ(Got(WM_DESTROY).size(), 1u);
  EXPECT_EQ(secondResult_, IDCANCEL) << "a dialog opened while quitting ends at once";
  // However many inner dialogs opened, each must have been destroyed exactly once.
  EXPECT_EQ(InnerGot(WM_DESTROY), InnerGot(WM_INITDIALOG)) << "each destroyed once";
  EXPECT_FALSE(IsWindow(inner_));
  EXPECT_FALSE(IsWindow(dialog_));
  MSG message;
  // GetMessageW returns 0 for WM_QUIT, and wParam carries the exit code passed to PostQuitMessage.
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0) << "the quit stays for the outer loop";
  EXPECT_EQ(message.wParam, 3u);
}

TEST(DialogTemplateTest, TemplatesKeepEveryFieldAndControl) {
  DialogTemplate layout = ChooseSectionLike();
  // A negative x checks that signed fields survive encoding.
  layout.x = -3;
  layout.controls = {
      {.className = u"EDIT", .id = 1013, .style = 0x50810082, .exStyle = 0, .x = 7, .y = 21,
       .width = 112, .height = 43, .text = u"\u05D0", .resourceId = 0},
      {.className = u"STATIC", .id = 0xFFFF, .style = 0x5000000E, .x = 7, .y = 71,
       .resourceId = 119},
  };
  const std::vector<BYTE> bytes = EncodeDialogTemplate(layout);
  const std::optional<DialogTemplate> back = DecodeDialogTemplate(bytes.data(), bytes.size());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->style, layout.style);
  EXPECT_EQ(back->exStyle, layout.exStyle);
  EXPECT_EQ(back->x, -3);
  EXPECT_EQ(back->title, layout.title);
  EXPECT_EQ(back->fontName, layout.fontName);
  EXPECT_EQ(back->pointSize, 8);
  ASSERT_EQ(back->controls.size(), 2u);
  EXPECT_EQ(back->controls[0].className, u"EDIT");
  EXPECT_EQ(back->controls[0].id, 1013);
  EXPECT_EQ(back->controls[0].style, 0x50810082u);
  EXPECT_EQ(back->controls[0].height, 43);
  EXPECT_EQ(back->controls[0].text, u"\u05D0");
  EXPECT_EQ(back->controls[1].resourceId, 119);
  EXPECT_TRUE(back->controls[1].text.empty());
}

TEST(DialogTemplateTest, DamagedTemplatesAreRefused) {
  DialogTemplate layout = ChooseSectionLike();
  layout.controls = {{.className = u"BUTTON", .id = 1, .width = 10, .height = 10, .text = u"OK"}};
  const std::vector<BYTE> bytes = EncodeDialogTemplate(layout);
  // Every cut length, from 0 bytes up to one byte short of the whole, must be refused.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(DecodeDialogTemplate(bytes.data(), size).has_value()) << "cut to " << size;
  std::vector<BYTE> damaged = bytes;
  damaged[0] = 'X';
  EXPECT_FALSE(DecodeDialogTemplate(damaged.data(), damaged.size()).has_value()) << "signature";
  damaged = bytes;
  damaged[26] = 0xFF;  // a control count the bytes cannot hold
  EXPECT_FALSE(DecodeDialogTemplate(damaged.data(), damaged.size()).has_value()) << "count";
  damaged = bytes;
  damaged[4] = static_cast<BYTE>(damaged[4] + 1);  // longer than it is
  EXPECT_FALSE(DecodeDialogTemplate(damaged.data(), damaged.size()).has_value()) << "size";
}

TEST_F(DialogTest, ADamagedOrMissingTemplateOpensNothing) {
  std::vector<BYTE> damaged = EncodeDialogTemplate(ChooseSectionLike());
  damaged[0] = 'X';
  // Refused templates make DialogBoxIndirectParamW return -1.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(damaged.data()),
                                    window_, DialogProc, 0),
            -1);
  // A resource id with no template behind it also returns -1.
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(4321), window_, DialogProc, 0), -1);
  EXPECT_TRUE(got_.empty()) << "the procedure got nothing";
}

TEST_F(DialogTest, TheChooseSectionTemplateIsAResource) {
  // The lookup of template 118 below depends on these resources being installed.
  InstallUiResources();
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(118), RT_DIALOG);
  const std::optional<DialogTemplate> layout =
      DecodeDialogTemplate(LoadResource(nullptr, resource), SizeofResource(nullptr, resource));
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->style, 0x90C80840u);
  EXPECT_EQ(layout->exStyle, 0x80000000u);
  EXPECT_EQ(layout->width, 160);
  EXPECT_EQ(layout->height, 160);
  EXPECT_EQ(layout->title, u"Choose Section");
  EXPECT_EQ(layout->fontName, u"System");
  EXPECT_EQ(layout->pointSize, 8);
  EXPECT_TRUE(layout->controls.empty());

  // Showing the resource itself ends through the caption OK with IDOK, which shows that the
  // template loaded from the resource shows a working caption OK.
  TestRunLater(0, [] { TestClickCaptionOk(dialog_); });
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(118), window_, DialogProc, kParameter), IDOK);
  EXPECT_EQ(Got(WM_INITDIALOG).size(), 1u);
  // Installs an empty table, so the tests that follow run without the UI resources.
  InstallResources(nullptr, 0);
}
// What a dialog shows before anything has painted it (its first frame on
// the screen): by night dark from the start, no white flash.
TEST_F(DialogTest, OpensInTheSchemesColoursFromItsFirstFrame) {
  const struct {
    ColourScheme scheme;
    bool light;
  } kCases[] = {{ColourScheme::Night, false}, {ColourScheme::Day, true}};
  for (const auto& c : kCases) {
    SetColourScheme(c.scheme);
    // Stays at -1 when WM_INITDIALOG never runs.
    double lightShare = -1;
    answer_ = [&lightShare](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message != WM_INITDIALOG) return FALSE;
      // The grab happens inside WM_INITDIALOG, before any WM_PAINT. It therefore shows only what
      // the dialog displays before its procedure has drawn anything.
      const TestPixels shown = TestGrabWindow(dialog);
      const auto light = std::count_if(shown.pixels.begin(), shown.pixels.end(),
                                       [](COLORREF p) { return Luminance(p) > 0.5; });
      // The max of 1 keeps an empty grab from dividing by zero. For 1000 pixels of which 30 are
      // light, the share is 0.03, which passes the night case.
      lightShare = static_cast<double>(light) / static_cast<double>(std::max<std::size_t>(1, shown.pixels.size()));
      EndDialog(dialog, IDOK);
      return FALSE;
    };
    Run();
    if (c.light)
      EXPECT_GT(lightShare, 0.5) << "by day: white, as it always was";
    else
      EXPECT_LT(lightShare, 0.05) << "by night: no white frame";
  }
  // Leaves the scheme at Day for the tests that follow.
  SetColourScheme(ColourScheme::Day);
}

}  // namespace
