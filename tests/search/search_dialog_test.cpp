// The search dialog opened by the Search command: its keyboard, the field
// and what it keeps of what reaches it, the search form OK stores, and how
// the dialog ends. FindNext is a test
// double here that records its calls and answers as told.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "platform/clipboard.h"
#include "platform/edit.h"
#include "platform/language.h"
#include "platform/msgbox.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "search/find_next.h"
#include "search/search_dialog.h"
#include "tests/app/reader_fixture.h"
#include "tests/search/search_text.h"
#include "text/convert.h"

namespace {
struct Search {
  HWND owner;
  std::string searchString;
};
std::vector<Search> searches;
int findNextAnswer = 1;
std::vector<std::u16string> boxes;

int AnswerBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
  boxes.emplace_back(text);
  return IDOK;
}

std::string SearchForm() { return reinterpret_cast<const char*>(AppState.SearchString); }

void Store(const char* searchForm) {
  std::strncpy(reinterpret_cast<char*>(AppState.SearchString), searchForm,
               sizeof AppState.SearchString - 1);
}
}  // namespace

// The engine's part, as the dialog sees it.
int FindNext(HWND owner, const SearchShell&) {
  searches.push_back(Search{owner, SearchForm()});
  if (AppState.SearchString[0] == 0) return 0;
  if (findNextAnswer == 0) MessageBoxW(owner, u"Not Found!", u"Kestro (Vowels)", MB_OK);
  return findNextAnswer;
}

namespace {
using Step = std::function<void(HWND dialog)>;

class SearchDialogTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    searches.clear();
    boxes.clear();
    findNextAnswer = 1;
    SetMessageBoxHook(AnswerBox);
    Start();
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    ReaderTest::TearDown();
  }

  // Opens the dialog with the Search command and takes the steps in turn
  // while it runs, each once the messages of the one before are handled; a
  // dialog still open after the last step is cancelled.
  void RunSearchDialog(std::vector<Step> steps) {
    steps.push_back([](HWND dialog) { EndDialog(dialog, IDCANCEL); });
    auto shared = std::make_shared<std::vector<Step>>(std::move(steps));
    TakeStep(shared, 0);
    Command(kCmdSearch);
    shared->clear();  // a step still waiting does nothing in a later dialog
  }

  static void TakeStep(std::shared_ptr<std::vector<Step>> steps, std::size_t index) {
    TestRunLater(20, [steps, index] {
      HWND dialog = FindWindowW(u"#32770", u"Kestro (Vowels)");
      if (dialog == nullptr || index >= steps->size()) return;
      (*steps)[index](dialog);
      TakeStep(steps, index + 1);
    });
  }

  static HWND Field(HWND dialog) { return GetDlgItem(dialog, kSearchEditId); }
  static std::u16string Text(HWND dialog) {
    WCHAR buffer[40] = {};
    const int length = GetWindowTextW(Field(dialog), buffer, 40);
    return std::u16string(buffer, static_cast<std::size_t>(length));
  }
  // A pixel of the keyboard picture, which the dialog places at (7, 71)
  // dialog units rounded to pixels, in the dialog's client coordinates.
  static POINT Pixel(int x, int y) {
    return POINT{static_cast<int>(std::lround(7.0 * SearchUnitX / 4)) + x,
                 static_cast<int>(std::lround(71.0 * SearchUnitY / 8)) + y};
  }
  // The centre of a key's cell.
  static POINT Key(int row, int column) { return Pixel(17 * column + 8, 25 * row + 12); }
};

TEST_F(SearchDialogTest, EachRowsFirstAndLastKeyAndTheSpaceBarInsertTheirCharacters) {
  struct Tap {
    int row, column;
    int place;  // in the alphabet of the text code; -1: the space
  };
  const Tap taps[] = {{0, 0, 8},  {0, 8, 0},  {1, 0, 17}, {1, 8, 9},
                      {2, 0, 26}, {2, 8, 18}, {3, 2, -1}, {3, 6, -1}};
  for (const int base : {224, 1488, 97}) {
    AppState.Font.FontAsciiBase = base;
    RunSearchDialog({[&](HWND dialog) {
      for (const Tap& tap : taps) {
        SCOPED_TRACE(testing::Message() << "base " << base << " row " << tap.row << " column "
                                        << tap.column);
        SetWindowTextW(Field(dialog), u"");
        const POINT at = Key(tap.row, tap.column);
        EXPECT_EQ(KeyboardHitTest(dialog, at.x, at.y), FALSE);
        const char16_t expected =
            tap.place < 0 ? u' ' : static_cast<char16_t>(base + tap.place);
        EXPECT_EQ(Text(dialog), std::u16string(1, expected));
      }
    }});
  }
}

// The keyboard as drawn, row by row from the left; each key's character is
// what its whole cell inserts, border lines included (a line between two
// keys belongs to the right or lower one; the outer lines and the line
// above the space bar to the key inside).
TEST_F(SearchDialogTest, EveryPixelOfEveryKeyInsertsThatKey) {
  AppState.Font.FontAsciiBase = 1488;
  const std::u16string rows[3] = {u"טחזוהדגבא", u"סןנםמלךכי", u"תשרקץצףפע"};
  struct Tap {
    int x, y;  // in the picture
    char16_t inserted;
  };
  std::vector<Tap> taps;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 9; ++column) taps.push_back({17 * column + 8, 25 * row + 12, rows[row][column]});
    const int top = 25 * row, bottom = 25 * row + 24;
    for (const int y : {top, bottom}) {
      taps.push_back({0, y, rows[row][0]});
      taps.push_back({152, y, rows[row][8]});
      taps.push_back({153, y, rows[row][8]});
    }
  }
  for (const Tap edge : std::initializer_list<Tap>{
           {0, 75, u'ת'}, {76, 74, u'ץ'}, {76, 75, u'ץ'}, {153, 75, u'ע'}, {16, 12, u'ט'},
           {17, 12, u'ח'}, {76, 76, u' '}, {76, 94, u' '}, {34, 85, u' '}, {118, 85, u' '},
           // The second half of the last pixel at twice the scale, rounded up.
           {154, 62, u'ע'}, {76, 95, u' '}})
    taps.push_back(edge);
  RunSearchDialog({[&](HWND dialog) {
    for (const Tap& tap : taps) {
      SCOPED_TRACE(testing::Message() << "x' " << tap.x << ", y' " << tap.y);
      SetWindowTextW(Field(dialog), u"");
      const POINT at = Pixel(tap.x, tap.y);
      EXPECT_EQ(KeyboardHitTest(dialog, at.x, at.y), FALSE);
      EXPECT_EQ(Text(dialog), std::u16string(1, tap.inserted));
    }
  }});
}

TEST_F(SearchDialogTest, TapsBesideTheKeysInsertNothing) {
  RunSearchDialog({[](HWND dialog) {
    SetWindowTextW(Field(dialog), u"");
    for (const int column : {0, 1, 7, 8}) {
      const POINT at = Key(3, column);
      EXPECT_EQ(KeyboardHitTest(dialog, at.x, at.y), TRUE) << "row 3, column " << column;
    }
    for (const POINT outside : {Pixel(-1, 12), Pixel(8, -1), Pixel(155, 12), Pixel(76, 96),
                                Pixel(33, 85), Pixel(119, 85)})
      EXPECT_EQ(KeyboardHitTest(dialog, outside.x, outside.y), TRUE)
          << outside.x << ", " << outside.y;
    EXPECT_EQ(Text(dialog), u"");
  }});
}

TEST_F(SearchDialogTest, AlefBetGimelTappedAreHeldInDisplayOrderAndOkStoresTheSearchForm) {
  AppState.Font.FontAsciiBase = 1488;
  std::u16string shown;
  RunSearchDialog({
      [](HWND dialog) {
        SetWindowTextW(Field(dialog), u"");
        for (const int column : {8, 7, 6}) {  // alef, bet, gimel
          const POINT at = Key(0, column);
          TestClick(dialog, at.x, at.y);
        }
      },
      [&](HWND dialog) {
        shown = Text(dialog);
        TestPressKey(Field(dialog), VK_RETURN);
      },
  });
  EXPECT_EQ(shown, u"גבא") << "the word grows to the left";
  EXPECT_EQ(SearchForm(), "cba");
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_EQ(searches[0].searchString, "cba");
  EXPECT_NE(searches[0].owner, window_) << "the dialog owns what the search shows";
  EXPECT_EQ(FindWindowW(u"#32770", nullptr), nullptr) << "a hit closes the dialog";
  EXPECT_EQ(SearchEditFont, nullptr);
}

TEST_F(SearchDialogTest, TheFieldShowsTheStoredStringInTheReadingFont) {
  Store("cb a");
  AppState.Font.FontAsciiBase = 1488;
  std::u16string shown;
  LRESULT font = 0;
  RunSearchDialog({[&](HWND dialog) {
    shown = Text(dialog);
    font = SendMessageW(Field(dialog), WM_GETFONT, 0, 0);
  }});
  EXPECT_EQ(shown, u"גב א");
  EXPECT_NE(font, 0);
  EXPECT_EQ(SearchForm(), "cb a") << "Cancel keeps the search string";
  EXPECT_TRUE(searches.empty());
}

TEST_F(SearchDialogTest, TheStoredWordIsSelectedSoThatATapOrALetterTypedReplacesIt) {
  AppState.Font.FontAsciiBase = 1488;
  for (const bool tap : {true, false}) {
    SCOPED_TRACE(tap ? "tapped" : "typed");
    Store("{ab");  // the word searched before
    searches.clear();
    RunSearchDialog({[&](HWND dialog) {
                       if (tap) {
                         const POINT dalet = Key(0, 5);
                         TestClick(dialog, dalet.x, dalet.y);
                       } else {
                         TestTypeText(Field(dialog), u"ד");
                       }
                     },
                     [](HWND dialog) {
                       TestTypeText(Field(dialog), u"ה");  // the next letter read
                       TestClickCaptionOk(dialog);
                     }});
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].searchString, "ed") << "the word \"דה\" alone";
  }
}

TEST_F(SearchDialogTest, WithReverseOnOkStoresTheSameBytes) {
  AppState.Font.FontAsciiBase = 1488;
  AppState.Flags |= kReverseFlag;
  Store("cb(a?*");
  std::u16string shown;
  RunSearchDialog({[&](HWND dialog) {
    shown = Text(dialog);
    TestClickCaptionOk(dialog);
  }});
  EXPECT_EQ(shown, u"גב(א?*") << "in stored order, brackets as they are";
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_EQ(searches[0].searchString, "cb(a?*");
  EXPECT_EQ(SearchForm(), "cb(a?*");
}

// A pointed word pasted with Ctrl+V, from the page or elsewhere, leaves its
// letters in the field, however many marks came with them.
TEST_F(SearchDialogTest, APastedPointedPhraseLeavesItsLettersInTheField) {
  AppState.Font.FontAsciiBase = 1488;
  const std::u16string pasted = u"\u200Fבְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם";  // 44 characters
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HLOCAL block = LocalAlloc(LMEM_FIXED, (pasted.size() + 1) * 2);
  std::memcpy(block, pasted.c_str(), (pasted.size() + 1) * 2);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  std::u16string shown;
  DWORD caret = 99;
  RunSearchDialog({[&](HWND dialog) {
    TestPressKey(Field(dialog), 'V', KeyModifiers::Control);
    shown = Text(dialog);
    SendMessageW(Field(dialog), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    TestClickCaptionOk(dialog);
  }});
  EXPECT_EQ(shown, u"םימשה תא םיהלא ארב תישארב") << "display order, letters only";
  EXPECT_EQ(caret, 0u) << "in front of the paste, as after typing";
  EXPECT_EQ(SearchForm(), "njoze {a njema ayb {jzayb");
}

TEST_F(SearchDialogTest, OkOnAnEmptyFieldEmptiesTheSearchStringAndCloses) {
  Store("abc");
  RunSearchDialog({[](HWND dialog) {
    SetWindowTextW(Field(dialog), u"");
    TestClickCaptionOk(dialog);
  }});
  EXPECT_EQ(SearchForm(), "");
  EXPECT_TRUE(searches.empty()) << "nothing to search for";
  EXPECT_EQ(FindWindowW(u"#32770", nullptr), nullptr);
}

TEST_F(SearchDialogTest, NotFoundKeepsTheDialogOpenWithItsTextSelected) {
  findNextAnswer = 0;
  Store("x");
  std::u16string textAfter;
  DWORD start = 99, end = 99;
  bool openAfter = false;
  RunSearchDialog({
      [](HWND dialog) {
        SetWindowTextW(Field(dialog), u"");
        TestTypeText(Field(dialog), u"אב");
        TestClickCaptionOk(dialog);
      },
      [&](HWND dialog) {
        openAfter = IsWindowVisible(dialog) != FALSE;
        textAfter = Text(dialog);
        SendMessageW(Field(dialog), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        TestPressKey(Field(dialog), VK_ESCAPE);
      },
  });
  EXPECT_EQ(boxes, std::vector<std::u16string>{u"Not Found!"});
  EXPECT_TRUE(openAfter);
  EXPECT_EQ(textAfter, u"בא");
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 2u);
  EXPECT_EQ(SearchForm(), "ba") << "kept after Cancel, for Search Again";
}

TEST(NormaliseSearchString, Table) {
  struct Case {
    const char* name;
    int base;
    std::u16string text;
    std::string form;
  };
  const Case cases[] = {
      {"Unicode letters", 1488, u"גבא", "cba"},
      {"final forms and tav", 1488, u"תץך", "{vk"},
      {"single-byte letters", 224, u"\u00E2\u00E1\u00E0", "cba"},
      {"letters at 97", 97, u"cba", "cba"},
      {"a run of spaces keeps its last", 1488, u"א   ב", "a b"},
      {"single spaces at the ends stay", 1488, u" א ", " a "},
      {"runs at the ends shrink", 1488, u"  א  ", " a "},
      {"wildcards", 1488, u"*א?", "*a?"},
      {"Latin letters keep their low bits", 1488, u"aZ", "aZ"},
      {"a character with low bits 0 is left out", 1488, u"א\u0100ב", "ab"},
      {"empty", 1488, u"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearAppState();
    AppState.Font.FontAsciiBase = c.base;
    NormaliseSearchString(c.text.c_str());
    EXPECT_EQ(SearchForm(), c.form);
  }
  const std::u16string tooLong(40, u'א');
  NormaliseSearchString(tooLong.c_str());
  EXPECT_EQ(SearchForm(), std::string(33, 'a')) << "33 bytes at most";
}

// Pasted text, written here in reading order as it comes from the
// clipboard; the field holds it reversed, in display order.
TEST(NormaliseSearchString, PastedText) {
  struct Case {
    const char* name;
    int base;
    std::u16string pasted;  // reading order
    std::string form;       // reading order
  };
  const Case cases[] = {
      {"a pointed word", 1488, u"חֹדֶשׁ", "hdz"},
      {"points, dagesh and dots", 1488, u"הַכִּפּוּרִים", "elufyjn"},
      {"cantillation, meteg and rafe", 1488, u"בְּרֵאשִׁ֖ית וַֽיְהִ֑י בֿ", "byazj{ fjej b"},
      {"qamats qatan", 1488, u"כׇּל", "lm"},
      {"presentation forms", 1488, u"\uFB2A\u05B7\uFB31\u05B8\u05EA", "zb{"},
      {"vav with holam and shin with dagesh", 1488, u"\uFB4B\uFB2C", "fz"},
      {"wide letters, yod with hiriq, alternative ayin", 1488, u"\uFB21\uFB28\uFB1D\uFB20", "a{js"},
      {"ligatures as two letters", 1488, u"\uFB4F\uFB1F", "amjj"},
      {"maqaf as a space", 1488, u"כׇּל־הַיּוֹם", "lm ejfn"},
      {"direction marks", 1488, u"\u200Fשָׁלוֹם\u200E", "zmfn"},
      {"Latin", 1488, u"ab?*", "ab?*"},
      {"a single-byte font takes the Unicode letters", 224, u"שָׁלוֹם", "zmfn"},
      {"a font at 97 takes the Unicode letters", 97, u"\uFB31ב", "bb"},
      {"a 40-character pointed paste keeps its letters", 1488,
       u"הַחֹדֶשׁ הַזֶּה לָכֶם רֹאשׁ הֶחֳדָשִׁים.", "ehdz ege mln yaz ehdzjn."},
      {"a long paste keeps the letters read first", 1488,
       std::u16string(33, u'ב') + u"אאאאאאא", std::string(33, 'b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearAppState();
    AppState.Font.FontAsciiBase = c.base;
    const std::u16string field(c.pasted.rbegin(), c.pasted.rend());
    NormaliseSearchString(field.c_str());
    EXPECT_EQ(SearchForm(), searchtext::Stored(c.form));
  }
}
}  // namespace

// For a screen reader each key is a button named by its letter (Unicode
// whatever the font) or "space", where a tap at its middle types it.
TEST_F(SearchDialogTest, EachKeyIsNamedByWhatATapOnItTypes) {
  AppState.Font.FontAsciiBase = 1488;
  RunSearchDialog({[](HWND dialog) {
    ACCESSIBLEINFO info;
    ASSERT_EQ(DescribeKeyboard(&info), TRUE);
    ASSERT_EQ(info.items.size(), 28u);
    for (const ACCESSIBLEITEM& key : info.items) {
      SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(key.name[0]));
      EXPECT_EQ(key.kind, AccessibleItemKind::Key);
      SetWindowTextW(Field(dialog), u"");
      EXPECT_EQ(KeyboardHitTest(dialog, (key.rect.left + key.rect.right) / 2,
                                (key.rect.top + key.rect.bottom) / 2),
                FALSE);
      EXPECT_EQ(Text(dialog), key.name == u"space" ? u" " : key.name);
    }
  }});
}

TEST_F(SearchDialogTest, InHebrewTheSpaceBarIsNamedInHebrew) {
  std::u16string name;
  RunSearchDialog({[&name](HWND) {
    SetThreadUILanguage(LANG_HEBREW_IL);
    ACCESSIBLEINFO info;
    if (DescribeKeyboard(&info) == TRUE) name = info.items.back().name;
    SetThreadUILanguage(LANG_ENGLISH_US);
  }});
  EXPECT_EQ(name, u"רווח");
}
