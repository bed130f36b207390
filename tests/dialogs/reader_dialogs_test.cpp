// The "Choose Font" dialog and the About box in the running reader: what
// the font chooser shows for the stored choice, what its controls do, what
// OK and Cancel leave in the record and the view; how the About box opens,
// closes and opens the maker's site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "dialogs/about_link.h"
#include "dialogs/maker_site.h"
#include "dialogs/open_url.h"
#include "dialogs/font_choice.h"
#include "platform/accessible.h"
#include "platform/button.h"
#include "platform/colour_scheme.h"
#include "platform/msgbox.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/language.h"
#include "platform/listbox.h"
#include "platform/menu.h"
#include "platform/shell.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "res/texts.h"
#include "tests/app/reader_fixture.h"
#include "tests/support/contrast.h"
#include "tests/support/message_log.h"

namespace {
using Step = std::function<void(HWND dialog)>;

// The 27 letters from base + 26 down to base.
std::u16string Letters(char16_t base) {
  // Builds the same countdown that FillSampleText writes. Base 0x05D0 starts at U+05EA.
  std::u16string letters;
  for (int k = 26; k >= 0; --k) letters += static_cast<char16_t>(base + k);
  return letters;
}

// Reads at most 39 characters and keeps exactly as many as the control reported.
std::u16string SampleText(HWND dialog) {
  WCHAR text[40] = {};
  const UINT length = GetDlgItemTextW(dialog, kFontSampleBox, text, 40);
  return std::u16string(text, length);
}

// Returns "(none)" when the list has no selection (LB_ERR), so expectations can state that nothing
// is selected.
std::u16string SelectedEntry(HWND dialog, int list) {
  const LRESULT index = SendDlgItemMessageW(dialog, list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return u"(none)";
  WCHAR text[64] = {};
  SendDlgItemMessageW(dialog, list, LB_GETTEXT, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(text));
  return text;
}

std::u16string Entry(HWND dialog, int list, int index) {
  WCHAR text[64] = {};
  SendDlgItemMessageW(dialog, list, LB_GETTEXT, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(text));
  return text;
}

// The face the sample box draws in.
std::u16string SampleFace(HWND dialog) {
  // The sample box's WM_GETFONT handle; GetObjectW returns 0 when there is no font.
  LOGFONTW font{};
  const auto handle =
      reinterpret_cast<HGDIOBJ>(SendDlgItemMessageW(dialog, kFontSampleBox, WM_GETFONT, 0, 0));
  if (GetObjectW(handle, sizeof font, &font) == 0) return u"(none)";
  return font.lfFaceName;
}

bool IsChecked(HWND dialog, int button) {
  return IsDlgButtonChecked(dialog, button) == BST_CHECKED;
}

// A user's choice in a list: the entry selected, and the notification the
// list sends for it.
void Choose(HWND dialog, int list, const std::u16string& text) {
  // LB_SELECTSTRING with -1 searches the whole list. The change notification is sent by hand,
  // because selecting from code does not make the list box send LBN_SELCHANGE.
  ASSERT_NE(SendDlgItemMessageW(dialog, list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(text.c_str())),
            LB_ERR)
      << "no entry " << std::string(text.begin(), text.end());
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(list), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, list)));
}

void ClickButton(HWND dialog, int button) {
  // Clicks 3 pixels in from the button's corner, then pumps so the click's messages are handled
  // before the step checks the result.
  TestClick(GetDlgItem(dialog, button), 3, 3);
  Pump();
}

void PressOk(HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); }
void PressCancel(HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }

// Ctrl+key through the accelerator table, as the reader's loop translates it.
void PressShortcutIn(HWND window, WPARAM key) {
  // Accelerator table 3 is the reader's. Every queued message is first offered to
  // TranslateAcceleratorW, so Ctrl+key arrives as the menu command.
  HACCEL shortcuts = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(3));
  TestPressKey(window, key, KeyModifiers::Control);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    if (!TranslateAcceleratorW(message.hwnd, shortcuts, &message)) DispatchMessageW(&message);
}

class FontDialogTest : public ReaderTest {
 protected:
  // Takes the steps in turn while the dialog titled `title` that `open`
  // opens runs; a dialog still open after the last step is cancelled.
  static void WithDialog(const std::function<void()>& open, std::vector<Step> steps,
                         const char16_t* title = u"Choose Font") {
    // The appended Cancel closes a dialog that the steps leave open, so open() can return.
    steps.push_back(PressCancel);
    // The queued callbacks share ownership of the step list, so it lives as long as any callback
    // is still pending.
    auto shared = std::make_shared<std::vector<Step>>(std::move(steps));
    // The first step is queued before open(), because the steps run while open() is still inside
    // the dialog.
    TakeStep(shared, 0, title);
    open();
    // Emptying the list makes any callback that fires later see index >= size and stop.
    shared->clear();
  }
  void PressShortcut(WPARAM key) const { PressShortcutIn(window_, key); }
  void FontCommand(std::vector<Step> steps) {
    WithDialog([this] { Command(kCmdFont); }, std::move(steps));
  }

 private:
  static void TakeStep(std::shared_ptr<std::vector<Step>> steps, std::size_t index,
                       const char16_t* title) {
    // Looks for a dialog-class window with the title 20 ms later. If that window is not open then,
    // or every step has run, the chain ends and the remaining steps are dropped.
    TestRunLater(20, [steps, index, title] {
      HWND dialog = FindWindowW(u"#32770", title);
      if (dialog == nullptr || index >= steps->size()) return;
      (*steps)[index](dialog);
      // Each step queues the next, so the dialog handles its messages between steps.
      TakeStep(steps, index + 1, title);
    });
  }
};

// Pixels with a blue cast, the day's selection or focus frame, in a list's
// rows (left of its scroll bar, whose arrows have one).
long TintedPixels(const TestPixels& shown) {
  long tinted = 0;
  // Leaves out a band two scroll-bar widths wide on the right. A pixel counts when its blue
  // exceeds its red by more than 60.
  const int rows = shown.width - 2 * GetSystemMetrics(SM_CXVSCROLL);
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < rows; ++x) {
      const COLORREF p = shown.pixels[static_cast<std::size_t>(y * shown.width + x)];
      if (static_cast<int>(GetBValue(p)) > static_cast<int>(GetRValue(p)) + 60) ++tinted;
    }
  return tinted;
}

// At a first start no row may be tinted. Down must select entry 0 and tint it. For both radio
// buttons, the top and bottom rows must be plain ground colour, so the drawn indicator is not
// clipped, and some ink must differ from the ground.
TEST_F(FontDialogTest, NothingLooksChosenAtAFirstStartAndTheRadioButtonsAreWhole) {
  bool shown = false;
  WithDialog([this] { StartFirstTime(); },
             {[&](HWND dialog) {
                shown = true;
                HWND faces = GetDlgItem(dialog, kFontFaceList);
                EXPECT_EQ(TintedPixels(TestGrabWindow(faces)), 0) << "no row drawn as chosen";
                TestPressKey(faces, VK_DOWN);
                Pump();
                EXPECT_EQ(SendMessageW(faces, LB_GETCURSEL, 0, 0), 0) << "Down: the first face";
                EXPECT_GT(TintedPixels(TestGrabWindow(faces)), 100) << "now drawn as chosen";
                for (int id : {kFontBase224Button, kFontBase1488Button}) {
                  const TestPixels button = TestGrabWindow(GetDlgItem(dialog, id));
                  ASSERT_GT(button.height, 2);
                  const COLORREF ground = MostFrequent(button.pixels);
                  const auto row = [&](int y) {
                    return std::vector<COLORREF>(button.pixels.begin() + y * button.width,
                                                 button.pixels.begin() + (y + 1) * button.width);
                  };
                  EXPECT_EQ(row(0), std::vector<COLORREF>(button.width, ground))
                      << id << ": the indicator's top is inside the control";
                  EXPECT_EQ(row(button.height - 1), std::vector<COLORREF>(button.width, ground))
                      << id << ": and its bottom";
                  EXPECT_NE(Ink(button.pixels, ground), ground) << id << " drawn";
                }
              }});
  EXPECT_TRUE(shown);
}


// At a first start the chooser opens with 1488 checked, the Hebrew sample, nothing selected in
// either list and a font already set on the sample. OK without a choice stores an empty name, size
// 0 and base 1488. The view is still laid out, and no FontName is written to the stored settings.
TEST_F(FontDialogTest, FirstStartShowsUnicodeLettersAndOkWithoutChoiceAsksAgainNextTime) {
  bool shown = false;
  WithDialog([this] { StartFirstTime(); },
             {[&](HWND dialog) {
                shown = true;
                EXPECT_TRUE(IsChecked(dialog, kFontBase1488Button));
                EXPECT_FALSE(IsChecked(dialog, kFontBase224Button));
                EXPECT_EQ(SampleText(dialog), Letters(0x05D0));
                EXPECT_EQ(SelectedEntry(dialog, kFontFaceList), u"(none)");
                EXPECT_EQ(SelectedEntry(dialog, kFontSizeList), u"(none)");
                EXPECT_GT(SendDlgItemMessageW(dialog, kFontFaceList, LB_GETCOUNT, 0, 0), 3);
                EXPECT_NE(SendDlgItemMessageW(dialog, kFontSampleBox, WM_GETFONT, 0, 0), 0)
                    << "the sample has its font from the opening";
              },
              PressOk});
  ASSERT_TRUE(shown) << "no font chooser at the first start";
  EXPECT_EQ(AppState.Font.FontName[0], 0);
  EXPECT_EQ(AppState.Font.FontSize, 0);
  EXPECT_EQ(AppState.Font.FontAsciiBase, 1488);
  ASSERT_NE(AppState.View, nullptr);
  EXPECT_GT(View().TotalLines, 0);
  Stop();
  EXPECT_EQ(Stored().find("\"FontName\""), std::string::npos) << Stored();
}

// Sizes outside 10 to 72 are used as the nearest end of that range. A size inside it but not
// listed, such as 13, leaves nothing selected and is kept. Entry 0 is "10" even with 5 stored,
// where FontSizeEntries(5) would start with "5". With no face stored, "Ezra SIL" is selected and
// then stored.
TEST_F(FontDialogTest, StoredSizeIsSelectedOrKept) {
  const struct {
    std::int32_t stored;
    std::u16string selected;
    std::u16string first;
    std::int32_t used;  // sizes outside 10 ... 72 are read as the nearest
  } kCases[] = {{5, u"10", u"10", 10}, {13, u"(none)", u"10", 13}, {24, u"24", u"10", 24},
                {100000, u"72", u"10", 72}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "stored size " << c.stored);
    Start(DwordLine("FontSize", static_cast<DWORD>(c.stored)));
    FontCommand({[&](HWND dialog) {
                   EXPECT_EQ(SelectedEntry(dialog, kFontSizeList), c.selected);
                   EXPECT_EQ(Entry(dialog, kFontSizeList, 0), c.first);
                   EXPECT_EQ(SelectedEntry(dialog, kFontFaceList), u"Ezra SIL");
                 },
                 PressOk});
    EXPECT_EQ(AppState.Font.FontSize, c.used);
    EXPECT_EQ(std::u16string(AppState.Font.FontName), u"Ezra SIL");
    Stop();
  }
}

// A face that is not Hebrew starts with 224 checked. Choosing David CLM checks 1488. A click on
// 224 overrides that until another choice is made; choosing a size checks 1488 again. Cancel keeps
// the record's name, size and base 224.
TEST_F(FontDialogTest, HebrewFaceSwitchesToUnicodeAndTheButtonsChangeTheSample) {
  Start("\"FontName\"=\"DejaVu Serif\"\n" + DwordLine("FontAsciiBase", 224));
  const FontChoice before = AppState.Font;
  // The view's font list pointer and its first handle are kept to show that Cancel made the view
  // create no new fonts.
  const FontEntry* fontsBefore = View().FontList;
  const HFONT handleBefore = fontsBefore->Handle;
  FontCommand({[](HWND dialog) {
                 EXPECT_TRUE(IsChecked(dialog, kFontBase224Button)) << "not a Hebrew face";
                 EXPECT_EQ(SampleText(dialog), Letters(0x00E0));
                 EXPECT_EQ(SampleFace(dialog), u"DejaVu Serif");
                 Choose(dialog, kFontFaceList, u"David CLM");
                 EXPECT_TRUE(IsChecked(dialog, kFontBase1488Button));
                 EXPECT_FALSE(IsChecked(dialog, kFontBase224Button));
                 EXPECT_EQ(SampleText(dialog), Letters(0x05D0));
                 EXPECT_EQ(SampleFace(dialog), u"David CLM");
               },
               [](HWND dialog) {
                 ClickButton(dialog, kFontBase224Button);
                 EXPECT_TRUE(IsChecked(dialog, kFontBase224Button));
                 EXPECT_FALSE(IsChecked(dialog, kFontBase1488Button));
                 EXPECT_EQ(SampleText(dialog), Letters(0x00E0));
                 EXPECT_EQ(SampleFace(dialog), u"David CLM");
                 Choose(dialog, kFontSizeList, u"28");
                 EXPECT_TRUE(IsChecked(dialog, kFontBase1488Button)) << "the rule holds again";
                 ClickButton(dialog, kFontBase224Button);
               },
               [](HWND dialog) {
                 ClickButton(dialog, kFontBase1488Button);
                 EXPECT_TRUE(IsChecked(dialog, kFontBase1488Button));
                 EXPECT_EQ(SampleText(dialog), Letters(0x05D0));
               },
               PressCancel});
  EXPECT_EQ(std::u16string(AppState.Font.FontName), before.FontName);
  EXPECT_EQ(AppState.Font.FontSize, before.FontSize);
  EXPECT_EQ(AppState.Font.FontAsciiBase, 224);
  EXPECT_EQ(View().FontList, fontsBefore) << "the view took no new fonts";
  EXPECT_EQ(View().FontList->Handle, handleBefore);
}

// Lesson 2 gives the view text to lay out. The larger font must take more lines, and OK must write
// both the name and the size to the stored settings.
TEST_F(FontDialogTest, OkLaysTheViewOutInTheChosenFont) {
  Start(DwordLine("Lesson", 2));
  const int linesBefore = View().TotalLines;
  FontCommand({[](HWND dialog) {
                 Choose(dialog, kFontFaceList, u"David CLM");
                 Choose(dialog, kFontSizeList, u"32");
                 EXPECT_EQ(SampleFace(dialog), u"David CLM");
               },
               PressOk});
  EXPECT_EQ(std::u16string(AppState.Font.FontName), u"David CLM");
  EXPECT_EQ(AppState.Font.FontSize, 32);
  EXPECT_EQ(std::u16string(View().Font.FontName), u"David CLM");
  EXPECT_EQ(View().Font.FontSize, 32);
  EXPECT_GT(View().TotalLines, linesBefore) << "larger letters take more lines";
  Stop();
  EXPECT_NE(Stored().find("\"FontName\"=\"David CLM\""), std::string::npos) << Stored();
  EXPECT_NE(Stored().find(DwordLine("FontSize", 32)), std::string::npos) << Stored();
}

// Each way must run the single step exactly once, so each one opens exactly one chooser; the
// appended Cancel closes it. The tool button is bar position 4.
TEST_F(FontDialogTest, FontCommandToolButtonAndCtrlFOpenIt) {
  Start();
  const struct {
    const char* name;
    std::function<void()> open;
  } kWays[] = {
      {"command", [this] { Command(kCmdFont); }},
      {"tool button", [] { TestClickBarPosition(AppState.BarWindow, 4); Pump(); }},
      {"Ctrl+F", [this] { PressShortcut('F'); }},
  };
  for (const auto& way : kWays) {
    int shown = 0;
    WithDialog(way.open, {[&](HWND) { ++shown; }});
    EXPECT_EQ(shown, 1) << way.name;
  }
}

// The template labels neither list nor the sample: the dialog names them, in
// the interface language; any other control it leaves to the layer.
TEST_F(FontDialogTest, NamesItsListsAndSampleForAScreenReaderInEachLanguage) {
  // WM_GETOBJECT carries the control id in wParam and fills the ACCESSIBLEINFO. It returns TRUE
  // with a role and a name for the three controls, and FALSE for a radio button.
  Start();
  const struct {
    int id;
    AccessibleRole role;
    TextPair name;
  } kControls[] = {
      {kFontFaceList, AccessibleRole::List, kFontListText},
      {kFontSizeList, AccessibleRole::List, kSizeListText},
      {kFontSampleBox, AccessibleRole::Label, kSampleText},
  };
  bool asked = false;
  WithDialog([this] { Command(kCmdFont); }, {[&](HWND dialog) {
               asked = true;
               for (const LANGID language : {LANG_ENGLISH_US, LANG_HEBREW_IL}) {
                 // Switching the thread's interface language between queries must change the names
                 // returned. English is restored afterwards for the tests that follow.
                 SetThreadUILanguage(language);
                 for (const auto& control : kControls) {
                   ACCESSIBLEINFO info;
                   EXPECT_EQ(SendMessageW(dialog, WM_GETOBJECT, static_cast<WPARAM>(control.id),
                                          reinterpret_cast<LPARAM>(&info)),
                             TRUE);
                   EXPECT_EQ(info.role, control.role) << control.id;
                   EXPECT_EQ(info.name, language == LANG_HEBREW_IL ? control.name.hebrew
                                                                   : control.name.english);
                 }
                 ACCESSIBLEINFO radio;
                 EXPECT_EQ(SendMessageW(dialog, WM_GETOBJECT, kFontBase224Button,
                                        reinterpret_cast<LPARAM>(&radio)),
                           FALSE);
               }
               SetThreadUILanguage(LANG_ENGLISH_US);
             }});
  EXPECT_TRUE(asked);
}

// Filled by RecordOpened, which stands in for the shell and reports success.
std::vector<std::u16string> opened;
BOOL RecordOpened(HWND, LPCWSTR url) {
  opened.emplace_back(url);
  return TRUE;
}
// Reports failure, as when no web browser can be opened.
BOOL NoBrowser(HWND, LPCWSTR) { return FALSE; }
constexpr int kNoControlId = 0xFFFF;  // the About box's texts

// Uses WithDialog with the About box's title, "Kestro (Vowels)".
class AboutBoxTest : public FontDialogTest {
 protected:
  // Opens the About box and clicks its link: whether the box is still open
  // after.
  bool AboutStaysOpenAfterItsLinkIsClicked() {
    // The second step runs only if the box is still found 20 ms after the click, so stillOpen
    // records whether the click closed it.
    bool stillOpen = false;
    WithDialog([this] { Command(kCmdAbout); },
               {[](HWND dialog) {
                  TestClick(GetDlgItem(dialog, kAboutLinkButton), 4, 4);
                  Pump();
                },
                [&](HWND) { stillOpen = true; }},
               u"Kestro (Vowels)");
    return stillOpen;
  }
};

// Each way of closing must leave no About window and reset AboutLinkFont to null. While the box is
// open, the link must use AboutLinkFont: the version line's face and height, underlined, at weight
// 800. The third step fails only if it runs, that is, only if the box survived the close.
TEST_F(AboutBoxTest, ClosesWithOkCancelOrEscapeAndReleasesItsFont) {
  Start();
  const struct {
    const char* name;
    std::function<void()> open;
    Step close;
  } kCases[] = {
      {"command, caption OK", [this] { Command(kCmdAbout); }, TestClickCaptionOk},
      {"F1, Cancel", [this] { Send(WM_HELP); }, PressCancel},
      {"F1, Escape", [this] { Send(WM_HELP); },
       [](HWND dialog) { TestPressKey(dialog, VK_ESCAPE); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WithDialog(c.open,
               {[](HWND dialog) {
                  ASSERT_NE(AboutLinkFont, nullptr);
                  HWND link = GetDlgItem(dialog, kAboutLinkButton);
                  EXPECT_EQ(SendMessageW(link, WM_GETFONT, 0, 0),
                            reinterpret_cast<LRESULT>(AboutLinkFont));
                  LOGFONTW font{};
                  GetObjectW(AboutLinkFont, sizeof font, &font);
                  EXPECT_EQ(font.lfUnderline, 1);
                  EXPECT_EQ(font.lfWeight, 800);
                  LOGFONTW text{};  // the version line's: the dialog's font
                  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(
                                 GetDlgItem(dialog, kNoControlId), WM_GETFONT, 0, 0)),
                             sizeof text, &text);
                  EXPECT_EQ(std::u16string(font.lfFaceName), std::u16string(text.lfFaceName))
                      << "the dialog's face, made bold and underlined";
                  EXPECT_EQ(font.lfHeight, text.lfHeight);
                },
                c.close, [](HWND) { ADD_FAILURE() << "the box is still open"; }},
               u"Kestro (Vowels)");
    EXPECT_EQ(FindWindowW(u"#32770", u"Kestro (Vowels)"), nullptr);
    EXPECT_EQ(AboutLinkFont, nullptr);
  }
}

// One click opens exactly one address, the maker's site.
TEST_F(AboutBoxTest, TheLinkOpensTheSiteAndLeavesTheBoxOpen) {
  Start();
  opened.clear();
  SetShellOpenHook(RecordOpened);
  EXPECT_TRUE(AboutStaysOpenAfterItsLinkIsClicked());
  SetShellOpenHook(nullptr);
  EXPECT_EQ(opened, std::vector<std::u16string>{kMakerSite});
}

// With no browser, both the link and the update command show one message box each. Its text says
// no browser opened and includes the address so it can be copied.
TEST_F(AboutBoxTest, WithoutABrowserABoxShowsTheAddressAndTheBoxStaysOpen) {
  Start();
  SetShellOpenHook(NoBrowser);
  const MessageLog boxes;
  EXPECT_TRUE(AboutStaysOpenAfterItsLinkIsClicked());
  Command(kCmdCheckForUpdates);
  SetShellOpenHook(nullptr);
  ASSERT_EQ(boxes.texts().size(), 2u);
  for (const auto& [text, address] : {std::pair{boxes.texts()[0], std::u16string(kMakerSite)},
                                      std::pair{boxes.texts()[1], UpdateUrl()}}) {
    EXPECT_NE(text.find(u"No web browser could be opened"), std::u16string::npos);
    EXPECT_NE(text.find(address), std::u16string::npos) << "the address to copy";
  }
}

// In Hebrew the whole message is the Hebrew text followed directly by the update address.
TEST_F(AboutBoxTest, InHebrewTheNoBrowserBoxSpeaksHebrewAndKeepsTheAddress) {
  Start();
  SetThreadUILanguage(LANG_HEBREW_IL);
  SetShellOpenHook(NoBrowser);
  const MessageLog boxes;
  Command(kCmdCheckForUpdates);
  SetShellOpenHook(nullptr);
  SetThreadUILanguage(LANG_ENGLISH_US);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], std::u16string(kNoBrowserText.hebrew) + UpdateUrl());
}

// What is measured: a whole surface, or a control cut close around its
// text (mostly ink).
enum class Extent { Surface, Control };

// Every surface, painted at night: a dark ground (most of its pixels; on a
// whole surface hardly anything light, as a picture drawn dark on white
// would be) under ink of at least 4.5:1 (the strongest contrast it shows).
void ExpectDarkAndLegible(const std::string& surface, const TestPixels& shown,
                          Extent extent = Extent::Surface) {
  ASSERT_FALSE(shown.pixels.empty()) << surface << " not found";
  // The ground is the most frequent colour and must have luminance below 0.05. A whole surface may
  // have under 15 percent light pixels; a control is mostly text, so that bound is skipped. The
  // ink must reach 4.5:1 against the ground, and the ratio found is printed.
  const COLORREF ground = MostFrequent(shown.pixels);
  EXPECT_LT(Luminance(ground), 0.05) << surface << ": a dark ground, not " << std::hex << ground;
  const auto light = std::count_if(shown.pixels.begin(), shown.pixels.end(),
                                   [](COLORREF p) { return Luminance(p) > 0.4; });
  if (extent == Extent::Surface) {
    EXPECT_LT(static_cast<double>(light) / static_cast<double>(shown.pixels.size()), 0.15)
        << surface << ": mostly dark";
  }
  const COLORREF ink = Ink(shown.pixels, ground);
  EXPECT_GE(Contrast(ink, ground), 4.5)
      << surface << ": " << std::hex << ink << " on " << ground;
  std::printf("night: %s %.1f:1 (#%06lx on #%06lx)\n", surface.c_str(), Contrast(ink, ground),
              static_cast<unsigned long>(ink), static_cast<unsigned long>(ground));
}

// The scroll bar's thumb (the colour covering most of it after its track)
// against its track.
double ThumbContrast(const TestPixels& bar) {
  // Removes the track colour and takes the most frequent colour left as the thumb. A bar of one
  // colour scores 1.0, which fails the 3:1 checks.
  const COLORREF track = MostFrequent(bar.pixels);
  std::vector<COLORREF> rest;
  std::copy_if(bar.pixels.begin(), bar.pixels.end(), std::back_inserter(rest),
               [track](COLORREF p) { return p != track; });
  return rest.empty() ? 1.0 : Contrast(MostFrequent(rest), track);
}

using NightSurfacesTest = FontDialogTest;

// With NightColours set, the tool bar, the File menu opened with Alt+F, the scroll bar thumb, each
// dialog and a message box are measured.
TEST_F(NightSurfacesTest, EverySurfaceIsDarkWithLegibleText) {
  Start(DwordLine("NightColours", 1));
  ExpectDarkAndLegible("tool bar", TestGrabWindow(AppState.BarWindow));
  TestPressKey(window_, 'F', KeyModifiers::Alt);
  ExpectDarkAndLegible("File menu", TestGrabOpenMenu());
  TestCloseMenus();
  const double thumb = ThumbContrast(TestGrabScrollBar(window_));
  EXPECT_GE(thumb, 3.0) << "the scroll bar's thumb against its track";

  const struct {
    const char* name;
    WORD command;
    const char16_t* title;
    std::vector<int> controls;  // each measured on its own; 0: the whole dialog
  } kDialogs[] = {
      {"Choose Font", kCmdFont, u"Choose Font",
       {0, kFontFaceList, kFontSizeList, kFontSampleBox}},
      {"About", kCmdAbout, u"Kestro (Vowels)", {0, kNoControlId, kAboutLinkButton}},
      {"Search (its keyboard light on dark)", kCmdSearch, u"Kestro (Vowels)", {0}},
      {"Choose Section", kCmdChooseArticle, u"Choose Section", {0}},
  };
  for (const auto& d : kDialogs) {
    WithDialog([&] { Command(d.command); },
               {[&](HWND dialog) {
                  for (int id : d.controls) {
                    const std::string name =
                        std::string(d.name) + (id == 0 ? "" : ", control " + std::to_string(id));
                    ExpectDarkAndLegible(name, TestGrabWindow(id == 0 ? dialog : GetDlgItem(dialog, id)),
                                         id == 0 ? Extent::Surface : Extent::Control);
                  }
                }},
               d.title);
  }
  // The message box is measured from a queued callback, because MessageBoxW does not return until
  // the box closes; Return then closes it.
  TestRunLater(20, [] {
    ExpectDarkAndLegible("message box", TestGrabMessageBox());
    TestPressKey(FindWindowW(u"MessageBox", nullptr), VK_RETURN);
  });
  MessageBoxW(window_, u"Not Found!", u"Kestro (Vowels)", MB_OK);
}

TEST_F(NightSurfacesTest, TheThumbStandsOutByDayAndTheDayIsAsItWas) {
  Start();
  EXPECT_GE(ThumbContrast(TestGrabScrollBar(window_)), 3.0);
  TestPressKey(window_, 'F', KeyModifiers::Alt);
  const TestPixels menu = TestGrabOpenMenu();
  TestCloseMenus();
  EXPECT_GT(Luminance(MostFrequent(menu.pixels)), 0.8) << "a light menu by day";
  PressShortcut('I');
  PressShortcut('I');
  TestPressKey(window_, 'F', KeyModifiers::Alt);
  const TestPixels again = TestGrabOpenMenu();
  TestCloseMenus();
  EXPECT_EQ(again.pixels, menu.pixels) << "night and back: the day's menu, pixel for pixel";
}

}  // namespace
