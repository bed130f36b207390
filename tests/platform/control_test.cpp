// Dialog controls made from a template: ids, fonts, focus and tab stops,
// static text and pictures, the edit field that holds its text in display
// order, the sorted list box and auto radio buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/gdi.h"
#include "platform/listbox.h"
#include "platform/resources.h"
#include "platform/static.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "res/resources.h"
#include "tests/platform/window_fixture.h"

namespace {
constexpr DWORD kPocketStyle = 0x90C80840;  // popup, visible, caption, system menu, centred, font
// Every control is a visible child. The ids below are only how the tests find each control.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr int kLabel = 10, kField = 20, kSecondField = 21, kPicture = 30, kCombo = 40,
              kList = 50, kFirstRadio = 60, kSecondRadio = 61, kSample = 70;

// Positions and sizes are in dialog units. The lowercase "edit" still makes an edit field, since
// the tab test moves focus into it. COMBOBOX has no kind here and is left out.
DialogTemplate WithControls() {
  return DialogTemplate{
      .style = kPocketStyle,
      .width = 126,
      .height = 131,
      .title = u"Controls",
      .fontName = u"System",
      .pointSize = 8,
      .controls = {
          {.className = u"STATIC", .id = kLabel, .style = kChild | SS_CENTER, .x = 7, .y = 7,
           .width = 112, .height = 8, .text = u"&Search"},
          {.className = u"EDIT", .id = kField,
           .style = kChild | ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, .x = 7, .y = 21,
           .width = 112, .height = 20},
          {.className = u"edit", .id = kSecondField, .style = kChild | WS_TABSTOP, .x = 7,
           .y = 45, .width = 112, .height = 14},
          {.className = u"STATIC", .id = kPicture, .style = kChild | SS_BITMAP, .x = 7, .y = 71,
           .resourceId = 201},  // the 9 x 9 plus box
          {.className = u"COMBOBOX", .id = kCombo, .style = kChild, .x = 7, .y = 90, .width = 50,
           .height = 20},
          {.className = u"LISTBOX", .id = kList,
           .style = kChild | LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER, .x = 60,
           .y = 71, .width = 60, .height = 40},
          {.className = u"BUTTON", .id = kFirstRadio, .style = kChild | BS_AUTORADIOBUTTON, .x = 7,
           .y = 112, .width = 50, .height = 10, .text = u"224"},
          {.className = u"BUTTON", .id = kSecondRadio, .style = kChild | BS_AUTORADIOBUTTON,
           .x = 60, .y = 112, .width = 50, .height = 10, .text = u"5D0"},
          {.className = u"EDIT", .id = kSample, .style = kChild | ES_MULTILINE | ES_RIGHT | WS_BORDER,
           .x = 0, .y = 0, .width = 10, .height = 10},
      }};
}

// The recorded messages and handles are static because Proc is passed as a plain function pointer
// and cannot reach the fixture.
class ControlTest : public RecordingWindow {
 protected:
  void SetUp() override {
    RecordingWindow::SetUp();
    const auto resources = ProgramResources();
    InstallResources(resources.data(), resources.size());
    // got_ outlives each test as a static, so it is emptied before each one.
    got_.clear();
    Create(WS_VISIBLE);
    Pump();
  }

  // Runs the dialog; `body` runs inside it once it is shown, then the
  // dialog ends with IDOK unless it has ended already.
  INT_PTR Run(const std::function<void(HWND dialog)>& body) {
    // bytes lives until DialogBoxIndirectParamW returns, which is the whole time the dialog runs.
    const std::vector<BYTE> bytes = EncodeDialogTemplate(WithControls());
    // Delay 0 runs body once the dialog's modal loop is going. Only then is the IDOK end queued 10
    // later, so a dialog that body already ended returns its own result.
    TestRunLater(0, [body] {
      body(dialog_);
      TestRunLater(10, [] { EndDialog(dialog_, IDOK); });
    });
    return DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                   window_, Proc, 0);
  }

  static INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message is kept, including those sent before WM_INITDIALOG.
    got_.push_back(Received{message, wParam, lParam});
    // Returning TRUE from WM_INITDIALOG lets the dialog put the focus on its first tab stop.
    if (message != WM_INITDIALOG) return FALSE;
    dialog_ = dialog;
    // Taken during WM_INITDIALOG, these show the controls already exist before the dialog's own
    // code first runs.
    atInit_ = {GetDlgItem(dialog, kLabel), GetDlgItem(dialog, kField),
               GetDlgItem(dialog, kSecondField), GetDlgItem(dialog, kPicture)};
    return TRUE;
  }

  static std::u16string Text(HWND control) {
    WCHAR buffer[64] = {};
    // The buffer takes at most 63 characters plus the terminator.
    const int length = GetWindowTextW(control, buffer, 64);
    return std::u16string(buffer, static_cast<std::size_t>(length));
  }
  // The selection as EM_GETSEL reports it, both ways.
  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    // Both outputs start at 99, so one the message leaves unwritten shows up as a mismatch with
    // the packed return value.
    DWORD start = 99, end = 99;
    const LRESULT packed =
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(packed)), start);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(packed)), end);
    return {start, end};
  }

  static inline std::vector<Received> got_;
  static inline HWND dialog_ = nullptr;
  static inline std::vector<HWND> atInit_;
};

using Sel = std::pair<DWORD, DWORD>;

TEST_F(ControlTest, ControlsExistWithTheirIdsBeforeInitDialogAndFocusGoesToTheFirstTabStop) {
  HWND focus = nullptr, field = nullptr;
  RECT picture{};
  std::u16string label;
  Run([&](HWND dialog) {
    field = GetDlgItem(dialog, kField);
    TestTypeText(dialog, u"x");  // the keyboard's text goes where the focus is
    focus = GetFocus();
    EXPECT_EQ(Text(field), u"x");
    GetWindowRect(GetDlgItem(dialog, kPicture), &picture);
    label = Text(GetDlgItem(dialog, kLabel));
    EXPECT_EQ(GetDlgItem(dialog, kCombo), nullptr) << "a class without a kind is left out";
    EXPECT_EQ(GetParent(field), dialog);
  });
  ASSERT_EQ(atInit_.size(), 4u);
  for (HWND control : atInit_) EXPECT_NE(control, nullptr);
  EXPECT_EQ(atInit_[1], field);
  EXPECT_EQ(focus, field);
  EXPECT_EQ(label, u"&Search");
  EXPECT_EQ(picture.right - picture.left, 9) << "a picture takes its bitmap's size";
  EXPECT_EQ(picture.bottom - picture.top, 9);
  // Once Run returns, the dialog is destroyed, and its controls with it.
  EXPECT_FALSE(IsWindow(field)) << "controls go with their dialog";
}

TEST_F(ControlTest, TabMovesBetweenTabStopsEnterAndEscapeEndTheDialog) {
  std::vector<HWND> focus;
  Run([&](HWND dialog) {
    const HWND first = GetDlgItem(dialog, kField), second = GetDlgItem(dialog, kSecondField);
    // Tab goes from the first field to the second, Tab from the second wraps to the first, and
    // Shift+Tab from the first goes back to the second.
    TestPressKey(first, VK_TAB);
    focus.push_back(GetFocus());
    TestPressKey(second, VK_TAB);
    focus.push_back(GetFocus());
    TestPressKey(first, VK_TAB, KeyModifiers::Shift);
    focus.push_back(GetFocus());
    EXPECT_EQ(focus, (std::vector<HWND>{second, first, second}));
  });
  EXPECT_EQ(focus.size(), 3u);
  struct Case {
    WPARAM key;
    INT_PTR result;
  };
  // Enter ends with IDOK and Escape with IDCANCEL. Escape's IDCANCEL proves the key ended the
  // dialog, not the IDOK that Run queues.
  for (const Case c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}}) {
    got_.clear();
    EXPECT_EQ(Run([&](HWND dialog) { TestPressKey(GetDlgItem(dialog, kField), c.key); }), c.result)
        << c.key;
  }
}

TEST_F(ControlTest, AClickOnAStaticReachesTheDialogAndLeavesTheFocusInTheField) {
  const LONG units = GetDialogBaseUnits();
  // Converts dialog units to pixels, rounding to the nearest. If LOWORD(units) is 8, then x = (56
  // + 2) / 4 + 3 = 17, which is 3 pixels inside the picture at 7 units. y is 2 pixels below the
  // top of the picture and list at 71 units.
  const int x = (7 * LOWORD(units) + 2) / 4 + 3, y = (71 * HIWORD(units) + 4) / 8 + 2;
  HWND focus = nullptr, field = nullptr;
  Run([&](HWND dialog) {
    field = GetDlgItem(dialog, kField);
    TestClick(dialog, x, y);
    focus = GetFocus();
  });
  std::vector<LPARAM> clicks;
  // Only the dialog's own WM_LBUTTONDOWN is counted, and the click's coordinates must survive to
  // within one pixel.
  for (const Received& entry : got_)
    if (entry.message == WM_LBUTTONDOWN) clicks.push_back(entry.lParam);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_NEAR(LOWORD(static_cast<std::uintptr_t>(clicks[0])), x, 1);
  EXPECT_NEAR(HIWORD(static_cast<std::uintptr_t>(clicks[0])), y, 1);
  EXPECT_EQ(focus, field);
}

TEST_F(ControlTest, FontsAreSetAndReadBackAndOutliveTheirHandles) {
  Run([](HWND dialog) {
    HWND field = GetDlgItem(dialog, kField);
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0));
    LOGFONTW drawnWith{};
    ASSERT_EQ(GetObjectW(dialogFont, sizeof drawnWith, &drawnWith), sizeof drawnWith)
        << "the dialog's font at first, as a font";
    EXPECT_NE(drawnWith.lfFaceName[0], 0) << "named";
    EXPECT_EQ(drawnWith.lfHeight, -11) << "the dialog's 8 points at 96 pixels per inch";
    DeleteObject(dialogFont);
    EXPECT_EQ(GetObjectW(dialogFont, sizeof drawnWith, &drawnWith), sizeof drawnWith)
        << "the dialog's font outlives a program deleting it, as the system's fonts do";
    LOGFONTW description{};
    description.lfHeight = 30;
    HFONT font = CreateFontIndirectW(&description);
    SendDlgItemMessageW(dialog, kField, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // WM_GETFONT returns the exact handle that was set.
    EXPECT_EQ(SendMessageW(field, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    EXPECT_TRUE(DeleteObject(font));
    // The field still draws after the program deletes its font handle.
    TestTypeText(field, u"x");  // draws with its copy
    EXPECT_EQ(Text(field), u"x");
    // Setting font 0 returns the field to the dialog's font, not to a default font.
    SendDlgItemMessageW(dialog, kField, WM_SETFONT, 0, TRUE);
    EXPECT_EQ(SendMessageW(field, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(dialogFont))
        << "the dialog's again";
  });
}

TEST_F(ControlTest, TypingLandsInDisplayOrderAndBackspaceTakesWhatWasTypedLast) {
  Run([](HWND dialog) {
    HWND field = GetDlgItem(dialog, kField);
    // Hebrew typed in reading order is stored reversed: אבג becomes גבא. Each new letter goes in
    // at index 0, which is why Backspace removes ג, the last one typed.
    TestTypeText(field, u"אבג");
    EXPECT_EQ(Text(field), u"גבא") << "typed in reading order, held in display order";
    EXPECT_EQ(Selection(field), Sel(0, 0)) << "the caret stays left of what was typed";
    TestPressKey(field, VK_BACK);
    EXPECT_EQ(Text(field), u"בא");
    SetWindowTextW(field, u"");
    // Punctuation and spaces are reversed along with the letters, so the stored text is the typed
    // string back to front.
    TestTypeText(field, u"א?ב* ד");
    EXPECT_EQ(Text(field), u"ד *ב?א");
  });
}

TEST_F(ControlTest, KeysMoveTheCaretSelectAndDelete) {
  Run([](HWND dialog) {
    HWND field = GetDlgItem(dialog, kField);
    SetWindowTextW(field, u"abcd");
    EXPECT_EQ(Selection(field), Sel(0, 0));
    // Two Shift+Left presses from 4 extend the selection to 2 to 4. Delete then removes that
    // selection ("cd"), while the next Delete, with no selection, removes "b".
    TestPressKey(field, VK_HOME);
    EXPECT_EQ(Selection(field), Sel(4, 4)) << "Home: the right end, where reading starts";
    TestPressKey(field, VK_LEFT, KeyModifiers::Shift);
    TestPressKey(field, VK_LEFT, KeyModifiers::Shift);
    EXPECT_EQ(Selection(field), Sel(2, 4));
    TestPressKey(field, VK_DELETE);
    EXPECT_EQ(Text(field), u"ab");
    TestPressKey(field, VK_DELETE);
    EXPECT_EQ(Text(field), u"a") << "Delete takes the character left of the caret";
    TestPressKey(field, VK_END);
    // In the one-character text "a", End then Right leave the caret at index 1.
    TestPressKey(field, VK_RIGHT);
    EXPECT_EQ(Selection(field), Sel(1, 1));
    TestPressKey(field, 'A', KeyModifiers::Control);
    EXPECT_EQ(Selection(field), Sel(0, 1));
    TestTypeText(field, u"ש");
    EXPECT_EQ(Text(field), u"ש") << "typing replaces the selection";
  });
}

TEST_F(ControlTest, TheLimitHoldsForTypingAndReplacingButNotForSetText) {
  Run([](HWND dialog) {
    HWND field = GetDlgItem(dialog, kField);
    // A limit of 3 stops typing after three letters, so ד is dropped.
    SendMessageW(field, EM_LIMITTEXT, 3, 0);
    TestTypeText(field, u"אבגד");
    EXPECT_EQ(Text(field), u"גבא");
    // With the caret at 0 and no selection there is no room, so "xy" is rejected entirely.
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"xy"));
    EXPECT_EQ(Text(field), u"גבא");
    SendMessageW(field, EM_SETSEL, 1, 2);
    // Selecting index 1 frees one place, so only "x" of "xy" goes in.
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"xy"));
    EXPECT_EQ(Text(field), u"גxא") << "only what the limit leaves room for";
    SetWindowTextW(field, u"abcdef");
    EXPECT_EQ(Text(field), u"abcdef");
  });
}

TEST_F(ControlTest, SelectionReplacementAndUndo) {
  Run([](HWND dialog) {
    HWND field = GetDlgItem(dialog, kField);
    SetWindowTextW(field, u"abc");
    // Text set by SetWindowTextW leaves nothing to undo.
    EXPECT_EQ(SendMessageW(field, EM_CANUNDO, 0, 0), FALSE);
    // 0 to -1 selects the whole text.
    SendMessageW(field, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    EXPECT_EQ(Selection(field), Sel(0, 3));
    SendMessageW(field, EM_SETSEL, 2, 1);
    EXPECT_EQ(Selection(field), Sel(1, 2)) << "either order";
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"XY"));
    EXPECT_EQ(Text(field), u"aXYc");
    EXPECT_EQ(Selection(field), Sel(3, 3)) << "the caret after the new text";
    SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(field), Sel(3, 3)) << "-1 keeps the caret";
    // EM_UNDO reverses the replacement and reports TRUE.
    EXPECT_EQ(SendMessageW(field, EM_UNDO, 0, 0), TRUE);
    EXPECT_EQ(Text(field), u"abc");
    TestPressKey(field, 'Z', KeyModifiers::Control);
    EXPECT_EQ(Text(field), u"aXYc") << "Ctrl+Z undoes the undo";
    TestTypeText(field, u"אב");
    // Both Hebrew letters disappear with a single Ctrl+Z.
    TestPressKey(field, 'Z', KeyModifiers::Control);
    EXPECT_EQ(Text(field), u"aXYc") << "typing is undone as one change";
    // FALSE as wParam makes this replacement clear the undo state, so EM_CANUNDO is FALSE
    // afterwards.
    SendMessageW(field, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"!"));
    EXPECT_EQ(SendMessageW(field, EM_CANUNDO, 0, 0), FALSE);
  });
}
}  // namespace

namespace {
// The notifications the dialog got from a control: WM_COMMAND codes.
std::vector<WORD> Notifications(const std::vector<Received>& got, int id) {
  std::vector<WORD> codes;
  // Keeps the WM_COMMAND messages whose low word is this control's id and returns their high words
  // (the codes) in arrival order.
  for (const Received& message : got)
    if (message.message == WM_COMMAND && LOWORD(message.wParam) == id)
      codes.push_back(HIWORD(message.wParam));
  return codes;
}

std::u16string ListText(HWND list, LRESULT index) {
  WCHAR text[32] = {};
  // LB_ERR, for example when no entry is selected, becomes "(none)", so a missing selection can be
  // compared as text.
  if (SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)) ==
      LB_ERR)
    return u"(none)";
  return text;
}

TEST_F(ControlTest, SortedListBoxFindsByPrefixFromTheStartOrAfterAnEntry) {
  // LBS_SORT orders the entries without regard to case: Adar, Av, Elul, nisan. after -1 searches
  // from the start. after 0 begins past Adar and finds Av. after 1 wraps back to Adar. "NI"
  // matches nisan regardless of case. The empty and "x" prefixes fail with LB_ERR and leave nisan
  // selected.
  const struct {
    int after;
    const char16_t* prefix;
    std::u16string selected;  // what is selected afterwards
    LRESULT result;
  } kCases[] = {
      {-1, u"a", u"Adar", 0},  {0, u"a", u"Av", 1},     {1, u"A", u"Adar", 0},
      {-1, u"NI", u"nisan", 3}, {-1, u"", u"nisan", LB_ERR}, {-1, u"x", u"nisan", LB_ERR},
  };
  Run([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, kList);
    for (const char16_t* entry : {u"nisan", u"Elul", u"Adar", u"Av"})
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    const std::vector<std::u16string> sorted = {u"Adar", u"Av", u"Elul", u"nisan"};
    for (LRESULT i = 0; i < 4; ++i)
      EXPECT_EQ(ListText(list, i), sorted[static_cast<std::size_t>(i)]);
    for (const auto& c : kCases) {
      const std::u16string prefix = c.prefix;
      SCOPED_TRACE(testing::Message() << "after " << c.after << " \""
                                      << std::string(prefix.begin(), prefix.end()) << "\"");
      EXPECT_EQ(SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(c.after),
                             reinterpret_cast<LPARAM>(c.prefix)),
                c.result);
      EXPECT_EQ(ListText(list, SendMessageW(list, LB_GETCURSEL, 0, 0)), c.selected);
    }
    // The selections made by LB_SELECTSTRING above sent no notification to the dialog.
    EXPECT_EQ(Notifications(got_, kList), std::vector<WORD>{}) << "only the user's changes notify";
    TestClick(list, 10, 4);  // on the first entry
    EXPECT_EQ(ListText(list, SendMessageW(list, LB_GETCURSEL, 0, 0)), u"Adar");
    const std::vector<WORD> codes = Notifications(got_, kList);
    EXPECT_NE(std::find(codes.begin(), codes.end(), LBN_SELCHANGE), codes.end());
    // Emptying the list also clears the selection.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
  });
}

TEST_F(ControlTest, AutoRadioButtonsCheckOneOfTheGroupWhenClicked) {
  Run([&](HWND dialog) {
    EXPECT_EQ(IsDlgButtonChecked(dialog, kFirstRadio), BST_UNCHECKED);
    TestClick(GetDlgItem(dialog, kFirstRadio), 3, 3);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kFirstRadio), BST_CHECKED);
    // The click checks the first button and sends exactly one BN_CLICKED.
    EXPECT_EQ(Notifications(got_, kFirstRadio), std::vector<WORD>{BN_CLICKED});
    TestClick(GetDlgItem(dialog, kSecondRadio), 3, 3);
    // A second click moves the check within the group of auto radio buttons.
    EXPECT_EQ(IsDlgButtonChecked(dialog, kFirstRadio), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSecondRadio), BST_CHECKED);
    // Checking by message touches no other button and tells nobody.
    CheckDlgButton(dialog, kFirstRadio, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSecondRadio), BST_CHECKED);
    EXPECT_EQ(Notifications(got_, kFirstRadio).size(), 1u);
  });
}
}  // namespace

namespace {
// The pixels of a multi-line field, as rows of "has ink" inside its border.
std::vector<std::vector<bool>> InkRows(HWND field) {
  // Skips the outermost ring of pixels, the border. Any pixel whose colour bits are not pure white
  // counts as ink.
  const TestPixels shown = TestGrabWindow(field);
  std::vector<std::vector<bool>> rows;
  for (int y = 1; y + 1 < shown.height; ++y) {
    std::vector<bool> row;
    for (int x = 1; x + 1 < shown.width; ++x)
      row.push_back((shown.pixels[static_cast<std::size_t>(y * shown.width + x)] & 0xFFFFFF) != 0xFFFFFF);
    rows.push_back(row);
  }
  return rows;
}
int InkIn(const std::vector<std::vector<bool>>& rows, std::size_t from, std::size_t to) {
  int count = 0;
  // The range is half open, from up to but not including to, and stops at the last row.
  for (std::size_t y = from; y < to && y < rows.size(); ++y)
    count += static_cast<int>(std::count(rows[y].begin(), rows[y].end(), true));
  return count;
}
}  // namespace

TEST_F(ControlTest, RightAlignedLinesBreakInReadingOrderAndShrinkRatherThanBeCut) {
  Run([](HWND dialog) {
    HWND sample = GetDlgItem(dialog, kSample);
    LOGFONTW description{};
    description.lfHeight = -20;
    HFONT font = CreateFontIndirectW(&description);
    SendMessageW(sample, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // 110 by 60 pixels, room for two lines at this font size.
    MoveWindow(sample, 0, 0, 110, 60, TRUE);
    // Held in display order: read from the right, the dots come first and
    // fill the top line; the heavy letters follow below.
    SetWindowTextW(sample, u"MMMMMM............");
    const auto rows = InkRows(sample);
    const std::size_t middle = rows.size() / 2;
    // The bottom half must carry more than twice the top half's ink, so the Ms are below the dots.
    EXPECT_GT(InkIn(rows, middle, rows.size()), 2 * InkIn(rows, 0, middle))
        << "the line read first is on top";
    // Far more than two lines' worth at this size: drawn smaller, whole.
    SetWindowTextW(sample, std::u16string(40, u'M').c_str());
    const auto crowded = InkRows(sample);
    EXPECT_GT(InkIn(crowded, 0, crowded.size()), 0);
    // The last two rows inside the border stay blank, so the text was shrunk to fit rather than
    // cut.
    EXPECT_EQ(InkIn(crowded, crowded.size() - 2, crowded.size()), 0) << "nothing cut at the bottom";
    DeleteObject(font);
  });
}
