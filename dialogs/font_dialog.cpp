/*
 * Runs the modal font dialog on one FontChoice. InitFontDialog fills the controls from the target
 * and from the system's font families. Each list or button change goes through ApplyFontDialog,
 * which reads the selections into the shared SampleLogFont and remakes the sample font. OK runs
 * the same reading in commit mode, which stores into the target through CommitFontChoice; Cancel
 * stores nothing. The family list, the sample font and the target pointer are the globals of
 * font_dialog_state, and the list is released on close and again on destroy.
 */
#include "dialogs/font_dialog.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/font_choice.h"
#include "dialogs/font_dialog_state.h"
#include "dialogs/pocket_dialog.h"
#include "platform/accessible.h"
#include "platform/button.h"
#include "platform/gdi.h"
#include "platform/listbox.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {
constexpr std::int32_t kBase224 = 224;
constexpr std::int32_t kBase1488 = 1488;

// The selected entry's text of a list box, or nothing.
bool SelectedText(HWND dialog, int list, std::u16string& text) {
  // LB_GETTEXTLEN counts no terminator, so the buffer gets one more character and is cut back
  // afterwards: an entry "12" needs 3 characters and leaves text of size 2.
  const LRESULT index = SendDlgItemMessageW(dialog, list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return false;
  const LRESULT length =
      SendDlgItemMessageW(dialog, list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return false;
  text.assign(static_cast<std::size_t>(length) + 1, u'\0');
  SendDlgItemMessageW(dialog, list, LB_GETTEXT, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return true;
}

// The face name, cut to what LOGFONTW holds.
void CopyFaceName(const std::u16string& face, WCHAR (&target)[32]) {
  // At most 31 characters are kept and every later one is zeroed, so the name stays terminated: a
  // 40-character face keeps its first 31.
  const std::size_t kept = std::min(face.size(), std::size(target) - 1);
  std::fill(std::copy_n(face.begin(), kept, target), std::end(target), u'\0');
}

std::int32_t CheckedBase(HWND dialog) {
  if (IsDlgButtonChecked(dialog, kFontBase224Button) == BST_CHECKED) return kBase224;
  if (IsDlgButtonChecked(dialog, kFontBase1488Button) == BST_CHECKED) return kBase1488;
  return 0;
}

// A face whose character set is Hebrew moves the encoding to Unicode.
void ApplyHebrewRule(HWND dialog, int mode) {
  // The face is looked up among the enumerated families. A face that is not listed, a character
  // set other than Hebrew, or the Unicode button already checked leaves the buttons alone.
  const FontNode* node = FindFontNode(SampleLogFont.lfFaceName);
  if (node == nullptr || node->CharSet != HEBREW_CHARSET ||
      IsDlgButtonChecked(dialog, kFontBase1488Button) == BST_CHECKED)
    return;
  CheckDlgButton(dialog, kFontBase224Button, BST_UNCHECKED);
  CheckDlgButton(dialog, kFontBase1488Button, BST_CHECKED);
  if (!(mode & kApplyCommit)) SetSampleText(dialog, kBase1488);
}

void FillFaceList(HWND dialog, const FontChoice& target) {
  SendDlgItemMessageW(dialog, kFontFaceList, LB_RESETCONTENT, 0, 0);
  for (const FontNode* node = FontListHead; node != nullptr; node = node->Next)
    SendDlgItemMessageW(dialog, kFontFaceList, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(node->FaceName));
  // LB_SELECTSTRING with -1 searches the whole list for the first entry that begins with the
  // stored name, without regard to case; a name that is not listed selects nothing.
  SendDlgItemMessageW(dialog, kFontFaceList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(target.FontName));
}

void FillSizeList(HWND dialog, const FontChoice& target) {
  SendDlgItemMessageW(dialog, kFontSizeList, LB_RESETCONTENT, 0, 0);
  const std::vector<std::u16string> entries = FontSizeEntries(target.FontSize);
  for (const std::u16string& entry : entries)
    SendDlgItemMessageW(dialog, kFontSizeList, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(entry.c_str()));
  if (target.FontSize == 0) return;
  const std::string digits = std::to_string(target.FontSize);
  const std::u16string size(digits.begin(), digits.end());
  // The search matches by prefix, so the stored size's own entry must come first: for a stored 7
  // the list begins "7", "10", and "7" selects that entry rather than "72".
  SendDlgItemMessageW(dialog, kFontSizeList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(size.c_str()));
}

void Layout(HWND dialog, LPARAM size) {
  for (const ControlPlace& place : FontDialogLayout(LOWORD(size), HIWORD(size)))
    MoveWindow(GetDlgItem(dialog, place.id), place.x, place.y, place.width, place.height, TRUE);
}

void Activate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_ACTIVE && TaskBarWindow != nullptr) ShowWindow(TaskBarWindow, SW_HIDE);
}

INT_PTR Close(HWND dialog, WORD command) {
  // OK reads the controls into the target before the list is freed; Cancel goes straight to
  // freeing.
  if (command == IDOK) ApplyFontDialog(dialog, kApplyCommit);
  FreeFontList();
  EndDialog(dialog, command);
  return 1;
}

INT_PTR Command(HWND dialog, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case IDOK:
    case IDCANCEL: return Close(dialog, LOWORD(wParam));
    case kFontFaceList:
    // Any notification from either list rebuilds the sample and may switch a Hebrew face to the
    // Unicode encoding.
    case kFontSizeList: ApplyFontDialog(dialog, kApplyHebrewRule); return 0;
    case kFontBase224Button:
      SetSampleText(dialog, kBase224);
      ApplyFontDialog(dialog, kApplySample);
      return 0;
    case kFontBase1488Button:
      SetSampleText(dialog, kBase1488);
      ApplyFontDialog(dialog, kApplySample);
      return 0;
    default: return 0;
  }
}

// What a screen reader calls the lists and the sample: the template gives
// them no label.
INT_PTR DescribeControl(WPARAM id, ACCESSIBLEINFO* info) {
  const auto describe = [info](AccessibleRole role, LPCWSTR english) {
    info->role = role;
    info->name = LoadMessageText(english);
    return TRUE;
  };
  switch (id) {
    case kFontFaceList: return describe(AccessibleRole::List, u"Font");
    case kFontSizeList: return describe(AccessibleRole::List, u"Size");
    case kFontSampleBox: return describe(AccessibleRole::Label, u"Sample");
    default: return FALSE;
  }
}

// The list is freed here too for a dialog ended from outside (the reader
// closing), which gets no IDOK or IDCANCEL.
INT_PTR Destroy() {
  // After Close this finds an empty list, because FreeFontList leaves FontListHead NULL, so
  // freeing twice does nothing.
  FreeFontList();
  if (SampleFont != nullptr) DeleteObject(SampleFont);
  SampleFont = nullptr;
  return 1;
}
}  // namespace

INT_PTR ChooseFont(HINSTANCE instance, HWND owner, FontChoice& target) {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(kFontDialogTemplate), owner, FontDialogProc,
                         reinterpret_cast<LPARAM>(&target));
}

INT_PTR FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitFontDialog(dialog, reinterpret_cast<FontChoice*>(lParam)); return 0;
    case WM_SIZE: Layout(dialog, lParam); return 0;
    case WM_ACTIVATE: Activate(wParam); return 0;
    case WM_COMMAND: return Command(dialog, wParam);
    case WM_GETOBJECT: return DescribeControl(wParam, reinterpret_cast<ACCESSIBLEINFO*>(lParam));
    case WM_DESTROY: return Destroy();
    default: return 0;
  }
}

void InitFontDialog(HWND dialog, FontChoice* target) {
  HWND owner = GetParent(dialog);
  HDC dc = GetDC(owner);
  InitPocketDialog(dialog, kPocketDialogFlags);
  ResetFontList();
  FontDialogTarget = target;
  // A base of 0 means nothing was stored yet, and it becomes 1488, the Unicode button. A base
  // other than 224 or 1488 checks no button but still sets the sample's letters.
  if (target->FontAsciiBase == 0) target->FontAsciiBase = kBase1488;
  SetSampleText(dialog, target->FontAsciiBase);
  if (target->FontAsciiBase == kBase224) CheckDlgButton(dialog, kFontBase224Button, BST_CHECKED);
  if (target->FontAsciiBase == kBase1488) CheckDlgButton(dialog, kFontBase1488Button, BST_CHECKED);
  // AddFontFamily is called once per family and appends it to the list, so the face list can only
  // be filled after this call.
  EnumFontFamiliesW(dc, nullptr, AddFontFamily, 0);
  ReleaseDC(owner, dc);
  FillFaceList(dialog, *target);
  FillSizeList(dialog, *target);
  SetFocus(GetDlgItem(dialog, kFontFaceList));
}

void ApplyFontDialog(HWND dialog, int mode) {
  std::u16string text;
  // A list with no selection leaves its part of SampleLogFont as it was, so the sample keeps the
  // last face or size that was read.
  if (SelectedText(dialog, kFontFaceList, text)) CopyFaceName(text, SampleLogFont.lfFaceName);
  // The size text becomes lfHeight directly; a positive height asks GDI for a font of that cell
  // height in logical units.
  if (SelectedText(dialog, kFontSizeList, text)) SampleLogFont.lfHeight = FontSizeFromText(text);
  if (SampleFont != nullptr) DeleteObject(SampleFont);
  // The Hebrew rule runs before the commit so that CheckedBase reads the button the rule may have
  // just checked.
  if ((mode & kApplyHebrewRule) && SampleLogFont.lfFaceName[0] != 0) ApplyHebrewRule(dialog, mode);
  if (mode & kApplyCommit) {
    SampleFont = nullptr;
    CommitFontChoice(*FontDialogTarget, SampleLogFont, CheckedBase(dialog));
    return;
  }
  SampleFont = CreateFontIndirectW(&SampleLogFont);
  SendDlgItemMessageW(dialog, kFontSampleBox, WM_SETFONT, reinterpret_cast<WPARAM>(SampleFont),
                      TRUE);
}

void SetSampleText(HWND dialog, std::int32_t base) {
  FillSampleText(SampleText, base);
  SetDlgItemTextW(dialog, kFontSampleBox, SampleText);
}
