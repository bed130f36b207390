// The export against a real X clipboard (run under xvfb-run): what the reader
// puts there is what xclip reads, and it appends to what xclip put there.
#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "export/plain_text.h"
#include "export/rtf.h"
#include "platform/clipboard_testing.h"
#include "text/convert.h"
#include "text/view.h"

namespace {

// The RTF prologue of a fresh document; the append tests expect it only when the clipboard held no
// RTF, with the BodyOf output and a closing "}\r\n" after it.
const std::string kHeader =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset177\\cpg1255 David;}}{\\colortbl\\red0\\green0"
    "\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;}\\rtldoc\\pard\\rtlpar\\qr"
    "\\lang1033\\f0\\fs20\\uc0\r\n";
// A wide article text ending in two CRLF pairs, given straight to PutRtf so the append tests do
// not depend on converting the byte format.
const std::u16string kArticle = u"\uFB31\u05B8\u05D9\u05EA \u05D0.\r\n\r\n";

// Keeps failure messages short for the 3 MiB case: text of up to 120 bytes is shown whole, longer
// text as its first and last 50 bytes around its size, e.g. 50 bytes, "...(3145728 bytes)...", 50
// bytes.
std::string Abbreviated(const std::string& text) {
  if (text.size() <= 120) return text;
  return text.substr(0, 50) + "...(" + std::to_string(text.size()) + " bytes)..." +
         text.substr(text.size() - 50);
}

class X11Clipboard : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping instead of failing lets the suite run where the Qt platform is not xcb;
    // ClearAppState resets the shared AppState the tests set the font base on.
    if (TestGuiPlatformName() != "xcb") GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    ClearAppState();
  }

  // Reads the clipboard as `target` through a separate xclip process, so the data crosses the X
  // server as another program sees it; a nonzero exit is recorded as a failure, but the output is
  // still returned.
  static std::string Xclip(const std::string& target) {
    const CommandResult result =
        TestRunCommand({"xclip", "-o", "-selection", "clipboard", "-t", target}, "");
    EXPECT_EQ(result.exitCode, 0) << "xclip -o -t " << target;
    return result.output;
  }

  // Another program owns the clipboard, holding `bytes` as `target`. xclip
  // takes the clipboard in the background, after it has returned.
  static void XclipPut(const std::string& target, const std::string& bytes) {
    const CommandResult result =
        TestRunCommand({"xclip", "-i", "-selection", "clipboard", "-t", target}, bytes);
    ASSERT_EQ(result.exitCode, 0) << "xclip -i -t " << target;
    // Polls with up to 50 reads until the clipboard holds exactly `bytes`; without this, the
    // append could run while the earlier owner still holds the clipboard.
    bool taken = false;
    for (int attempt = 0; attempt < 50 && !taken; ++attempt) taken = Xclip(target) == bytes;
    ASSERT_TRUE(taken) << "xclip did not take the clipboard";
  }

  // RtfBody is called twice: first with a null buffer to get the length, then to fill a string of
  // that length; the result is the body without header or closing brace.
  static std::string BodyOf(const std::u16string& text) {
    std::string body(RtfBody(text.c_str(), nullptr), '\0');
    RtfBody(text.c_str(), body.data());
    return body;
  }
};

// One paragraph, stored in display order: bet-dagesh with qamats, " .", alef.
BYTE paragraph[] = {0xB1, 0x40, 22, 69, ' ', '.', 97, 0, 0, 0, 0};

TEST_F(X11Clipboard, OtherProgramsReadTheRtfDocumentAndTheText) {
  AppState.Font.FontAsciiBase = kUnicodeBase;
  TextView view{};
  view.Text = paragraph;
  CopyArticle(&view, CopyMode::Replace);
  EXPECT_EQ(Xclip("text/rtf"),
            kHeader + "\\u1488. \\u1489\\u1468\\u1464\\par\\par\r\n\\par\\par\r\n}\r\n");
  EXPECT_EQ(Xclip("UTF8_STRING"), "\xD7\x90. \xD7\x91\xD6\xBC\xD6\xB8\n\n") << "the same in UTF-8";
}

// Hebrew has no Latin-1 form, so STRING and TEXT must not be listed in TARGETS; the leading "\n"
// lets the search match the first line too. Asked for directly, they must not answer with '?'
// substitutes.
TEST_F(X11Clipboard, HebrewIsOfferedInUtf8AndNeverAsLatin1) {
  AppState.Font.FontAsciiBase = kUnicodeBase;
  TextView view{};
  view.Text = paragraph;
  CopyArticle(&view, CopyMode::Replace);
  const std::string text = "\xD7\x90. \xD7\x91\xD6\xBC\xD6\xB8\n\n";
  for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"})
    EXPECT_EQ(Xclip(target), text) << target;
  const std::string targets = Xclip("TARGETS");
  for (const char* offered : {"UTF8_STRING\n", "text/plain;charset=utf-8\n", "text/plain\n", "text/rtf\n"})
    EXPECT_NE(targets.find(offered), std::string::npos) << offered << " in\n" << targets;
  for (const char* latin1 : {"STRING", "TEXT"}) {
    EXPECT_EQ(("\n" + targets).find(std::string("\n") + latin1 + "\n"), std::string::npos)
        << latin1 << " offered:\n" << targets;
    const CommandResult asked =
        TestRunCommand({"xclip", "-o", "-selection", "clipboard", "-t", latin1}, "");
    EXPECT_EQ(asked.output.find('?'), std::string::npos) << latin1 << " gave " << asked.output;
  }
}

TEST_F(X11Clipboard, OtherProgramsReadTheTextOfASingleByteFont) {
  AppState.Font.FontAsciiBase = kSingleByteBase;
  TextView view{};
  view.Text = paragraph;
  CopyArticle(&view, CopyMode::Replace);
  // With the single-byte base the text keeps stored order and CRLF line ends, unlike the Unicode
  // base.
  EXPECT_EQ(Xclip("UTF8_STRING"), "\xC3\xA1 .\xC3\xA0\r\n\r\n");
}

TEST_F(X11Clipboard, AppendsToAnotherProgramsRtf) {
  const std::string other = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\uc1 Hello\\par }\r\n\r\n";
  XclipPut("text/rtf", other);
  PutRtf(kArticle.c_str(), CopyMode::Append);
  // The result keeps the other program's RTF up to its first "}\r\n", then a centred asterisk
  // separator, then the article body and a new closing brace.
  EXPECT_EQ(Xclip("text/rtf"), other.substr(0, other.find("}\r\n")) +
                                   "\\par\\pard\\plain\\rtlpar\\uc0\r\n"
                                   "\\qc\\cf2\\fs72\\b*  *  *  *  *\\b0\\par\\par\\qr\\fs20\\cf0\r\n" +
                                   BodyOf(kArticle) + "}\r\n");
}

TEST_F(X11Clipboard, AppendsBehindAnotherProgramsText) {
  AppState.Font.FontAsciiBase = kSingleByteBase;
  // Each case checks that the held text survives the append: valid UTF-8 is kept, an invalid byte
  // becomes U+FFFD, the text stops at an embedded zero byte, and 3 MiB too large for one X request
  // arrives whole.
  struct Case {
    const char* name;
    std::string held;  // UTF-8 as the other program put it
    std::string kept;  // as it reads after the append
  };
  const Case cases[] = {
      {"text", "other \xD7\x90 text\n", "other \xD7\x90 text\n"},
      {"invalid UTF-8", "bad \xFF!", "bad \xEF\xBF\xBD!"},
      {"a zero byte inside", std::string("before\0after", 12), "before"},
      {"more than one X request holds", std::string(3 << 20, 'x'), std::string(3 << 20, 'x')},
  };
  for (const Case& c : cases) {
    XclipPut("UTF8_STRING", c.held);
    PutUnicodeText(u"\u00E0.\r\n", CopyMode::Append);
    const std::string read = Xclip("UTF8_STRING");
    // EXPECT_TRUE on == instead of EXPECT_EQ, so the failure message goes through Abbreviated
    // rather than printing megabytes.
    const std::string expected = c.kept + "\xC3\xA0.\r\n";
    EXPECT_TRUE(read == expected) << c.name << "\n    read: " << Abbreviated(read)
                                  << "\nexpected: " << Abbreviated(expected);
  }
}

// Text without RTF gives the append nothing to continue, so the result is a fresh document with
// kHeader.
TEST_F(X11Clipboard, AppendWithoutRtfStartsANewDocument) {
  XclipPut("UTF8_STRING", "just text");
  PutRtf(kArticle.c_str(), CopyMode::Append);
  EXPECT_EQ(Xclip("text/rtf"), kHeader + BodyOf(kArticle) + "}\r\n");
}

}  // namespace
