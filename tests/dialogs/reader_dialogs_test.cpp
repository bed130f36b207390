// The "Choose Font" dialog and the About box in the running reader: what
// the font chooser shows for the stored choice, what its controls do, what
// OK and Cancel leave in the record and the view; how the About box opens,
// closes and opens the maker's site.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "dialogs/about_link.h"
#include "dialogs/maker_site.h"
#include "dialogs/font_choice.h"
#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/listbox.h"
#include "platform/menu.h"
#include "platform/shell.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/app/reader_fixture.h"

namespace {
using Step = std::function<void(HWND dialog)>;

// The 27 letters from base + 26 down to base.
std::u16string Letters(char16_t base) {
  std::u16string letters;
  for (int k = 26; k >= 0; --k) letters += static_cast<char16_t>(base + k);
  return letters;
}

std::u16string SampleText(HWND dialog) {
  WCHAR text[40] = {};
  const UINT length = GetDlgItemTextW(dialog, kFontSampleBox, text, 40);
  return std::u16string(text, length);
}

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
  ASSERT_NE(SendDlgItemMessageW(dialog, list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(text.c_str())),
            LB_ERR)
      << "no entry " << std::string(text.begin(), text.end());
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(list), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, list)));
}

void ClickButton(HWND dialog, int button) {
  TestClick(GetDlgItem(dialog, button), 3, 3);
  Pump();
}

void PressOk(HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); }
void PressCancel(HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }

// Ctrl+key through the accelerator table, as the reader's loop translates it.
void PressShortcutIn(HWND window, WPARAM key) {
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
    steps.push_back(PressCancel);
    auto shared = std::make_shared<std::vector<Step>>(std::move(steps));
    TakeStep(shared, 0, title);
    open();
    shared->clear();
  }
  void PressShortcut(WPARAM key) const { PressShortcutIn(window_, key); }
  void FontCommand(std::vector<Step> steps) {
    WithDialog([this] { Command(kCmdFont); }, std::move(steps));
  }

 private:
  static void TakeStep(std::shared_ptr<std::vector<Step>> steps, std::size_t index,
                       const char16_t* title) {
    TestRunLater(20, [steps, index, title] {
      HWND dialog = FindWindowW(u"#32770", title);
      if (dialog == nullptr || index >= steps->size()) return;
      (*steps)[index](dialog);
      TakeStep(steps, index + 1, title);
    });
  }
};

using AboutBoxTest = FontDialogTest;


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

TEST_F(FontDialogTest, HebrewFaceSwitchesToUnicodeAndTheButtonsChangeTheSample) {
  Start("\"FontName\"=\"DejaVu Serif\"\n" + DwordLine("FontAsciiBase", 224));
  const FontChoice before = AppState.Font;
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

std::vector<std::u16string> opened;
BOOL RecordOpened(HWND, LPCWSTR url) {
  opened.emplace_back(url);
  return TRUE;
}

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
                },
                c.close, [](HWND) { ADD_FAILURE() << "the box is still open"; }},
               u"Kestro (Vowels)");
    EXPECT_EQ(FindWindowW(u"#32770", u"Kestro (Vowels)"), nullptr);
    EXPECT_EQ(AboutLinkFont, nullptr);
  }
}

TEST_F(AboutBoxTest, TheLinkOpensTheSiteAndLeavesTheBoxOpen) {
  Start();
  opened.clear();
  SetShellOpenHook(RecordOpened);
  bool stillOpen = false;
  WithDialog([this] { Command(kCmdAbout); },
             {[](HWND dialog) {
                TestClick(GetDlgItem(dialog, kAboutLinkButton), 4, 4);
                Pump();
              },
              [&](HWND) { stillOpen = true; }},
             u"Kestro (Vowels)");
  SetShellOpenHook(nullptr);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(opened, std::vector<std::u16string>{kMakerSite});
}

}  // namespace
