// Asked to close while a message box is open (by another process, or by a
// signal): the box ends with the answer that changes nothing, then the
// reader closes as Exit does, saving its settings.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "app/commands.h"
#include "app/main_window.h"
#include "platform/msgbox.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/app/reader_fixture.h"

namespace {

// The starting store: Article 3 is current and the list holds Article 3, stored as 16-bit
// little-endian entries 3 and then the 0 entry.
const std::string kBookmarked = DwordLine("Lesson", 3) + "\"Bookmarks\"=hex:03,00,00,00\n";
// The list as it must be found after closing: the box ended with the answer that changes nothing,
// so Article 3 is still bookmarked.
const std::string kBookmarkKept = "\"Bookmarks\"=hex:03,00,00,00\n";

class Closing : public ReaderTest {
 protected:
  // Asks to remove the bookmark of Article 3; `whileAsked` runs while the
  // question is open. Returns the question's text as it was shown.
  std::u16string AskToRemoveBookmark(std::function<void()> whileAsked) {
    std::u16string shown;
    // The idle callback runs while the question's box is open. The box's text is taken before
    // `whileAsked` makes its request, so `shown` is the question and not what follows it.
    TestRunWhenIdle([&shown, whileAsked] {
      shown = TestOpenMessageBox();
      whileAsked();
    });
    // Article 3 is already bookmarked, so this opens "Remove Bookmark?" and returns only once that
    // box has ended.
    Command(kCmdBookmark);
    return shown;
  }

  // The reader closed, once, and saved: the bookmark and the Article kept.
  void ExpectClosedAndSaved() {
    EXPECT_TRUE(IsWindow(window_)) << "closes only after the box has ended";
    EXPECT_TRUE(Pump()) << "the quit message";
    EXPECT_FALSE(IsWindow(window_));
    // An unchanged list shows the question ended with No rather than Yes or Cancel, both of which
    // remove the bookmark.
    EXPECT_NE(Stored().find(kBookmarkKept), std::string::npos) << Stored();
    EXPECT_NE(Stored().find(DwordLine("Lesson", 3)), std::string::npos) << Stored();
  }
};

TEST_F(Closing, ARequestToCloseEndsTheOpenBoxWithNoAndThenCloses) {
  struct Case {
    const char* name;
    std::function<void(HWND)> ask;
  };
  // Each way a close request can arrive: sent from another process, posted to the queue, or raised
  // as a signal. Raising SIGHUP twice checks that a repeated request still ends in one close.
  const Case cases[] = {
      {"message 1023 from another process",
       [](HWND w) { TestSendFromOutside(w, kCloseReaderMessage, 0); }},
      {"Exit from another process", [](HWND w) { TestSendFromOutside(w, WM_COMMAND, kCmdExit); }},
      {"WM_CLOSE from another process", [](HWND w) { TestSendFromOutside(w, WM_CLOSE, 0); }},
      {"message 1023 posted", [](HWND w) { PostMessageW(w, kCloseReaderMessage, 0, 0); }},
      {"SIGTERM", [](HWND) { std::raise(SIGTERM); }},
      {"SIGHUP twice", [](HWND) { std::raise(SIGHUP), std::raise(SIGHUP); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case closes the window, so each one starts a fresh reader from the same store.
    Start(kBookmarked);
    const std::u16string shown = AskToRemoveBookmark([this, &c] { c.ask(window_); });
    // `rfind` at position 0 tests for a prefix: the question's text begins with these words.
    EXPECT_EQ(shown.rfind(u"Remove Bookmark?", 0), 0u) << "the question was open";
    // An empty text means no box is left open once the command has returned.
    EXPECT_EQ(TestOpenMessageBox(), u"");
    ExpectClosedAndSaved();
  }
}

TEST_F(Closing, NestedBoxesEndInnermostFirst) {
  Start(kBookmarked);
  int inner = 0;
  std::u16string innerShown;
  // The inner box opens while the outer question is still open. The close request then finds two
  // boxes, and the inner one has to end first.
  AskToRemoveBookmark([this, &inner, &innerShown] {
    TestRunWhenIdle([this, &innerShown] {
      innerShown = TestOpenMessageBox();
      TestSendFromOutside(window_, kCloseReaderMessage, 0);
    });
    inner = MessageBoxW(window_, u"inner", u"Test", MB_OKCANCEL);
  });
  EXPECT_EQ(innerShown, u"inner");
  // For an OK/Cancel box, the answer that changes nothing is Cancel.
  EXPECT_EQ(inner, IDCANCEL);
  ExpectClosedAndSaved();
}

int hookedBoxes = 0;
int CountAndSayYes(HWND, LPCWSTR, LPCWSTR, UINT) {
  ++hookedBoxes;
  return IDYES;
}

TEST_F(Closing, ABoxAskedForWhileClosingIsNotShown) {
  Start(kBookmarked);
  // The close request arrives while the question is open. Everything after it runs with the reader
  // already closing.
  AskToRemoveBookmark([this] { TestSendFromOutside(window_, kCloseReaderMessage, 0); });
  SetMessageBoxHook(CountAndSayYes);
  hookedBoxes = 0;
  // The hook is installed only after the close request. A No with the hook never called shows the
  // box was refused rather than shown.
  EXPECT_EQ(MessageBoxW(nullptr, u"later", u"Test", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(hookedBoxes, 0);
  SetMessageBoxHook(nullptr);
  ExpectClosedAndSaved();
}

TEST_F(Closing, ACommandFromOutsideIsNotHandledWhileABoxIsOpen) {
  Start(kBookmarked);
  // The two commands are sent while the question is open. The close request is only scheduled for
  // a later idle moment, so the box stays open while they are tried.
  AskToRemoveBookmark([this] {
    TestSendFromOutside(window_, WM_COMMAND, kCmdNextArticle);
    TestSendFromOutside(window_, WM_HELP, 0);
    TestRunWhenIdle([this] { TestSendFromOutside(window_, kCloseReaderMessage, 0); });
  });
  EXPECT_EQ(AppState.Lesson, 3) << "Next Article was not handled";
  ExpectClosedAndSaved();
}

TEST_F(Closing, WithNoBoxOpenARequestFromOutsideIsHandled) {
  Start(kBookmarked);
  TestSendFromOutside(window_, WM_COMMAND, kCmdNextArticle);
  // False here means no quit message came: the command ran and the reader stays open.
  EXPECT_FALSE(Pump());
  EXPECT_EQ(AppState.Lesson, 4);
  TestSendFromOutside(window_, kCloseReaderMessage, 0);
  EXPECT_TRUE(Pump());
  EXPECT_FALSE(IsWindow(window_));
}

}  // namespace
