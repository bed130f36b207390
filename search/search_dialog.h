// The search dialog (template 115) and its on-screen keyboard: the user
// types a word with the keyboard's 27 Hebrew letters and space bar (or the
// desktop's keyboard) and OK stores it as the search form in
// AppState.SearchString and runs the search.
#pragma once

#include <cstdint>

#include "platform/accessible.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "search/find_next.h"

inline constexpr WORD kSearchDialogTemplate = 115;
inline constexpr int kSearchEditId = 1013;
inline constexpr WORD kKeyboardBitmap = 119;

// Valid while the dialog is open: what shows the search's outcome (the
// dialog's creation parameter: a SearchShell; without one OK searches
// nothing), the edit control's font (NULL otherwise)
// and the dialog base units taken when it opened.
extern const SearchShell* SearchDialogShell;
extern HFONT SearchEditFont;
extern std::int32_t SearchUnitX;
extern std::int32_t SearchUnitY;

// The dialog procedure: TRUE when it handled the message. OK stores the
// field as the search form and searches; when nothing is found the dialog
// stays open with the field's text selected. Cancel leaves SearchString.
INT_PTR SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// WM_GETOBJECT of the dialog's client area: its 28 keys (the letters in
// keyboard order, then "space"), each a button with its rectangle. TRUE.
BOOL DescribeKeyboard(ACCESSIBLEINFO* info);

// A tap at (x, y) in the dialog's client coordinates: inserts the key under
// it and returns FALSE; TRUE when the tap missed the keys. Every pixel of a
// key's cell belongs to it, and a border line to the key on its inner side.
BOOL KeyboardHitTest(HWND dialog, int x, int y);

// Inserts the character of key `key` (0 the space, 1 to 27 the letters in
// keyboard order) at the caret of the edit control, as an undoable change,
// and leaves the caret in front of it. Other keys do nothing.
void KeyboardInsert(HWND dialog, int key);

// Turns the field's wide text into the search form: its SearchLetters, of
// which letters of the reading font's Hebrew (from
// AppState.Font.FontAsciiBase) become text-code letters, other characters
// their low 8 bits (a character whose low 8 bits are 0 is left out); a run
// of spaces keeps only its last space. Stores the result, its last 33 bytes
// (read first) and a 0, in AppState.SearchString.
void NormaliseSearchString(const WCHAR* text);
