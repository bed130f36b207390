#include "search/search_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/edit.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "search/search_letters.h"
#include "text/convert.h"
#include "text/view.h"

const SearchShell* SearchDialogShell = nullptr;
HFONT SearchEditFont = nullptr;
std::int32_t SearchUnitX = 0;
std::int32_t SearchUnitY = 0;

namespace {
// The keys' letters as text-code letters, in keyboard order: alphabetical,
// each final form right after its plain form.
constexpr char kKeyboardLetters[] = "abcdefghijlkmonqprsutwvxyz{";
constexpr int kLetterKeys = 27;
constexpr int kLetterCount = 27;  // of the text code's alphabet
constexpr BYTE kFirstLetter = 0x61;
constexpr std::size_t kSearchCapacity = sizeof AppState.SearchString - 1;  // 33 bytes

// The keyboard bitmap's place (dialog units) and its grid (pixels).
constexpr int kKeyboardX = 7;
constexpr int kKeyboardY = 71;
constexpr int kKeyboardWidth = 154;
constexpr int kKeyboardHeight = 95;
constexpr int kKeyWidth = 17;
constexpr int kKeyHeight = 25;
constexpr int kKeysPerRow = 9;
constexpr int kGridBottom = 75;  // the line under the last row of letters
constexpr int kSpaceRow = 3;
constexpr int kFirstSpaceColumn = 2;
constexpr int kLastSpaceColumn = 6;

const FontChoice& ReadingFont() {
  return AppState.View != nullptr ? AppState.View->Font : AppState.Font;
}

// The field's font: the reading font's face at its size.
void SetEditFont(HWND dialog) {
  LOGFONTW description{};
  const FontChoice& font = ReadingFont();
  description.lfHeight = font.FontSize;
  std::memcpy(description.lfFaceName, font.FontName, sizeof description.lfFaceName);
  description.lfFaceName[31] = 0;
  SearchEditFont = CreateFontIndirectW(&description);
  SendDlgItemMessageW(dialog, kSearchEditId, WM_SETFONT, reinterpret_cast<WPARAM>(SearchEditFont),
                      TRUE);
}

// The stored search string as the field holds it: its letters in the reading
// font's code points, in stored order whatever the Reverse option, every
// other byte as that character, so that OK stores the same bytes again.
std::u16string FieldText(const BYTE* search) {
  std::u16string shown;
  for (std::size_t i = 0; i < kSearchCapacity && search[i] != 0; ++i) {
    const BYTE byte = search[i];
    const bool letter = byte >= kFirstLetter && byte < kFirstLetter + kLetterCount;
    const WCHAR inFont = letter ? FontLetter(byte, AppState.Font.FontAsciiBase) : 0;
    shown += inFont != 0 ? inFont : static_cast<char16_t>(byte);
  }
  return shown;
}

std::u16string EditText(HWND edit) {
  std::vector<WCHAR> text(static_cast<std::size_t>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0)) + 1);
  GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
  return text.data();
}

// The field shows the stored search string, wholly selected, so that the
// first letter typed or tapped replaces it. It takes a paste of any length
// and keeps the letters of what reaches it (SearchLetters).
void OpenDialog(HWND dialog, LPARAM shell) {
  SearchDialogShell = reinterpret_cast<const SearchShell*>(shell);
  const LONG units = GetDialogBaseUnits();
  SearchUnitX = LOWORD(static_cast<DWORD>(units));
  SearchUnitY = HIWORD(static_cast<DWORD>(units));
  SetEditFont(dialog);
  SendDlgItemMessageW(dialog, kSearchEditId, EM_LIMITTEXT, 0, 0);
  SetWindowTextW(GetDlgItem(dialog, kSearchEditId), FieldText(AppState.SearchString).c_str());
  SendDlgItemMessageW(dialog, kSearchEditId, EM_SETSEL, 0, -1);
}

// Whatever reached the field becomes the letters a search compares, at
// most 33 of them: those read first (the right end) stay. The caret keeps
// its place among the letters.
void KeepSearchLetters(HWND dialog) {
  HWND edit = GetDlgItem(dialog, kSearchEditId);
  const std::u16string text = EditText(edit);
  const int base = AppState.Font.FontAsciiBase;
  std::u16string kept = SearchLetters(text.c_str(), base);
  const std::size_t cut = kept.size() > kSearchCapacity ? kept.size() - kSearchCapacity : 0;
  kept.erase(0, cut);
  if (kept == text) return;
  DWORD caret = 0;
  SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  const std::size_t before = SearchLetters(text.substr(0, caret).c_str(), base).size();
  const auto at = static_cast<LPARAM>(before > cut ? before - cut : 0);
  SetWindowTextW(edit, kept.c_str());
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(at), at);
}

// The input panel stays down once the dialog is gone.
void CloseDialog(HWND dialog, INT_PTR result) {
  EndDialog(dialog, result);
  SHSipPreference(AppState.MainWindow, SIP_FORCEDOWN);
  SipShowIM(SIPF_OFF);
  SHFullScreen(AppState.MainWindow, SHFS_HIDESIPBUTTON);
}

void PressOk(HWND dialog) {
  NormaliseSearchString(EditText(GetDlgItem(dialog, kSearchEditId)).c_str());
  const bool search = AppState.SearchString[0] != 0 && SearchDialogShell != nullptr;
  if (search && FindNext(dialog, *SearchDialogShell) == 0) {
    SendDlgItemMessageW(dialog, kSearchEditId, EM_SETSEL, 0, -1);
    return;
  }
  CloseDialog(dialog, IDOK);
}

void Activate(WPARAM wParam) {
  const WORD state = LOWORD(wParam);
  if (state == WA_INACTIVE) return;
  if (AllowSipInHebrewSearch != 0) SHFullScreen(AppState.MainWindow, SHFS_SHOWSIPBUTTON);
  if (state == WA_ACTIVE && TaskBarWindow != nullptr) ShowWindow(TaskBarWindow, SW_HIDE);
}

// The key's character in the reading font; 0 when the font's base puts it
// outside the characters a field can hold.
WCHAR KeyCharacter(int key) {
  if (key == 0) return u' ';
  return FontLetter(static_cast<BYTE>(kKeyboardLetters[key - 1]), AppState.Font.FontAsciiBase);
}
}  // namespace

INT_PTR SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OpenDialog(dialog, lParam); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: PressOk(dialog); return TRUE;
        case IDCANCEL: CloseDialog(dialog, IDCANCEL); return TRUE;
        case kSearchEditId:
          if (HIWORD(wParam) != EN_CHANGE) return FALSE;
          KeepSearchLetters(dialog);
          return TRUE;
        default: return FALSE;
      }
    case WM_ACTIVATE: Activate(wParam); return FALSE;
    case WM_DESTROY:
      if (SearchEditFont != nullptr) DeleteObject(SearchEditFont);
      SearchEditFont = nullptr;
      return TRUE;
    case WM_LBUTTONDOWN: return KeyboardHitTest(dialog, LOWORD(lParam), HIWORD(lParam));
    case WM_GETOBJECT:
      return wParam == 0 ? DescribeKeyboard(reinterpret_cast<ACCESSIBLEINFO*>(lParam)) : FALSE;
    default: return FALSE;
  }
}

// Where the dialog placed the keyboard picture: its dialog units rounded to
// pixels.
static POINT KeyboardOrigin() {
  return POINT{(2 * kKeyboardX * SearchUnitX + 4) / 8, (2 * kKeyboardY * SearchUnitY + 8) / 16};
}

// The on-screen keys for a screen reader: each a button named by its letter
// (the bar "space"), where KeyboardHitTest finds it.
BOOL DescribeKeyboard(ACCESSIBLEINFO* info) {
  if (info == nullptr) return FALSE;
  const POINT origin = KeyboardOrigin();
  const int left = origin.x;
  const int top = origin.y;
  for (int key = 1; key <= kLetterKeys; ++key) {
    const int row = (key - 1) / kKeysPerRow;
    const int column = (row + 1) * kKeysPerRow - key;
    const int x = left + column * kKeyWidth;
    const int y = top + row * kKeyHeight;
    const auto letter = static_cast<BYTE>(kKeyboardLetters[key - 1]);
    info->items.push_back({AccessibleItemKind::Key, std::u16string(1, PlainCodePoint(letter)),
                           RECT{x, y, x + kKeyWidth, y + kKeyHeight}});
  }
  const int y = top + kSpaceRow * kKeyHeight;
  info->items.push_back({AccessibleItemKind::Key, LoadMessageText(u"space"),
                         RECT{left + kFirstSpaceColumn * kKeyWidth, y,
                              left + (kLastSpaceColumn + 1) * kKeyWidth, y + kKeyHeight}});
  return TRUE;
}

BOOL KeyboardHitTest(HWND dialog, int x, int y) {
  const POINT origin = KeyboardOrigin();
  x -= origin.x;
  y -= origin.y;
  // Taps arrive in whole pixels, rounded: at twice the scale the right half
  // of the picture's last column (or row) arrives as the one after it.
  if (y < 0 || x < 0 || y > kKeyboardHeight || x > kKeyboardWidth) return TRUE;
  // A border line belongs to the key on its inner side: the right edge to
  // the last column, the line under the letters to their last row.
  const int row = y <= kGridBottom ? std::min(y / kKeyHeight, kSpaceRow - 1) : kSpaceRow;
  const int column = std::min(x / kKeyWidth, kKeysPerRow - 1);
  int key = 0;
  if (row < kSpaceRow)
    key = (row + 1) * kKeysPerRow - column;
  else if (column < kFirstSpaceColumn || column > kLastSpaceColumn)
    return TRUE;
  KeyboardInsert(dialog, key);
  return FALSE;
}

void KeyboardInsert(HWND dialog, int key) {
  HWND edit = GetDlgItem(dialog, kSearchEditId);
  if (edit == nullptr || key < 0 || key > kLetterKeys) return;
  const WCHAR typed[2] = {KeyCharacter(key), 0};
  if (typed[0] == 0) return;
  DWORD selectedFrom = 0, selectedTo = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectedFrom),
               reinterpret_cast<LPARAM>(&selectedTo));
  const LRESULT kept = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0) - (selectedTo - selectedFrom);
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed));
  // A full field takes nothing; the caret then stays where it is.
  if (SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0) == kept) return;
  DWORD start = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  if (start == 0) return;
  SendMessageW(edit, EM_SETSEL, start - 1, static_cast<LPARAM>(start - 1));
}

void NormaliseSearchString(const WCHAR* text) {
  const int base = AppState.Font.FontAsciiBase;
  const std::u16string letters = SearchLetters(text, base);
  std::string form;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const int w = letters[i];
    if (w == u' ' && i + 1 < letters.size() && letters[i + 1] == u' ') continue;
    const BYTE byte = w >= base && w < base + kLetterCount
                          ? static_cast<BYTE>(w - base + kFirstLetter)
                          : static_cast<BYTE>(w & 0xFF);
    if (byte != 0) form += static_cast<char>(byte);
  }
  // The characters read first (the last ones) stay.
  if (form.size() > kSearchCapacity) form.erase(0, form.size() - kSearchCapacity);
  std::memcpy(AppState.SearchString, form.c_str(), form.size() + 1);
}
