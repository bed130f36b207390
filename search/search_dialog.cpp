#include "search/search_dialog.h"

#include <cstdlib>
#include <cstring>

#include "app/app_state.h"
#include "platform/edit.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "search/find_next.h"
#include "text/convert.h"
#include "text/view.h"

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
constexpr int kFieldCapacity = 34;  // wide characters read from the field, 0 included

// The keyboard bitmap's place (dialog units) and its grid (pixels).
constexpr int kKeyboardX = 7;
constexpr int kKeyboardY = 71;
constexpr int kKeyboardWidth = 154;
constexpr int kKeyboardHeight = 95;
constexpr int kKeyWidth = 17;
constexpr int kKeyHeight = 25;
constexpr int kKeysPerRow = 9;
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

// The field shows the stored search string in the reading font's code points.
void OpenDialog(HWND dialog) {
  const BYTE* search = AppState.SearchString;
  WCHAR* shown = TextToFont(search, static_cast<int>(strnlen(reinterpret_cast<const char*>(search),
                                                             kSearchCapacity)),
                            nullptr, nullptr);
  const LONG units = GetDialogBaseUnits();
  SearchUnitX = LOWORD(static_cast<DWORD>(units));
  SearchUnitY = HIWORD(static_cast<DWORD>(units));
  SetEditFont(dialog);
  SendDlgItemMessageW(dialog, kSearchEditId, EM_LIMITTEXT, kSearchCapacity, 0);
  SetWindowTextW(GetDlgItem(dialog, kSearchEditId), shown != nullptr ? shown : u"");
  std::free(shown);
}

// The input panel stays down once the dialog is gone.
void CloseDialog(HWND dialog, INT_PTR result) {
  EndDialog(dialog, result);
  SHSipPreference(AppState.MainWindow, SIP_FORCEDOWN);
  SipShowIM(SIPF_OFF);
  SHFullScreen(AppState.MainWindow, SHFS_HIDESIPBUTTON);
}

void PressOk(HWND dialog) {
  WCHAR field[kFieldCapacity] = {};
  GetWindowTextW(GetDlgItem(dialog, kSearchEditId), field, kFieldCapacity);
  NormaliseSearchString(field);
  if (AppState.SearchString[0] != 0 && FindNext(dialog) == 0) {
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
  const long code = static_cast<long>(AppState.Font.FontAsciiBase) +
                    (kKeyboardLetters[key - 1] - static_cast<char>(kFirstLetter));
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code >= 0x20 && code <= 0xFFFF && !surrogate ? static_cast<WCHAR>(code) : 0;
}
}  // namespace

INT_PTR SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OpenDialog(dialog); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: PressOk(dialog); return TRUE;
        case IDCANCEL: CloseDialog(dialog, IDCANCEL); return TRUE;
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

// The on-screen keys for a screen reader: each a button named by its letter
// (the bar "space"), where KeyboardHitTest finds it.
BOOL DescribeKeyboard(ACCESSIBLEINFO* info) {
  if (info == nullptr) return FALSE;
  const int left = kKeyboardX * SearchUnitX / 4;
  const int top = kKeyboardY * SearchUnitY / 8;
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
  info->items.push_back({AccessibleItemKind::Key, u"space",
                         RECT{left + kFirstSpaceColumn * kKeyWidth, y,
                              left + (kLastSpaceColumn + 1) * kKeyWidth, y + kKeyHeight}});
  return TRUE;
}

BOOL KeyboardHitTest(HWND dialog, int x, int y) {
  x -= kKeyboardX * SearchUnitX / 4;
  y -= kKeyboardY * SearchUnitY / 8;
  if (y < 0 || x < 0 || y >= kKeyboardHeight || x >= kKeyboardWidth) return TRUE;
  const int row = y / kKeyHeight;
  const int column = x / kKeyWidth;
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
  std::size_t length = 0;
  for (; text != nullptr && *text != 0 && length < kSearchCapacity; ++text) {
    const int w = *text;
    if (w == u' ' && text[1] == u' ') continue;
    const BYTE byte = w >= base && w < base + kLetterCount
                          ? static_cast<BYTE>(w - base + kFirstLetter)
                          : static_cast<BYTE>(w & 0xFF);
    if (byte != 0) AppState.SearchString[length++] = byte;
  }
  AppState.SearchString[length] = 0;
}
