// Edit controls of dialogs: single-line fields, and multi-line ones
// (ES_MULTILINE below).
//
// The field holds its text as stored and draws it left to right exactly in
// that order, with nothing reordered: right-to-left text is held in display
// order. A character typed on the keyboard (or committed by an input
// method) goes in at the caret, and the caret stays in front of it (to its
// left), so a word typed in reading order lands in display order and the
// field grows to the left as right-to-left text does. Backspace removes the
// character typed last (the one right of the caret), Delete the one left of
// it; the arrows move the caret, Home goes to the right end (where reading
// starts), End to the left end; Shift extends the selection; Ctrl+A selects
// all, Ctrl+Z undoes the last change (again: redoes it), Ctrl+C, Ctrl+X and
// Ctrl+V copy, cut and paste in reading order. Enter and Escape go to the
// dialog (IDOK, IDCANCEL), Tab moves the focus to the next tab stop.
// The text of the field: SetWindowTextW / GetWindowTextW (WM_SETTEXT, which
// empties the undo, and WM_GETTEXT). Its font: WM_SETFONT. Whenever its text
// has changed, by any of these ways, the field sends its dialog WM_COMMAND
// with its id and EN_CHANGE in wParam and itself in lParam.
#pragma once

#include "platform/types.h"

// Edit styles (the low bits of a control template's style). The text lies
// at the left, centred or at the right when it is narrower than the field;
// a longer text scrolls to keep the caret in view.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
// A field of several lines: the text, as stored, is broken into lines that
// fit the field's width (each as many characters as fit, at least one),
// each aligned as the style says, from the top. With ES_RIGHT the text is
// taken for right-to-left text in display order: lines are broken in
// reading order, from the end of the text, so the line read first is on
// top. A text with more lines than the field shows is drawn in smaller
// sizes of its font until all of it fits. Meant for text the program sets;
// no caret is shown.
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;

inline constexpr WORD EN_CHANGE = 0x0300;

// Messages. Positions count UTF-16 code units from the left end.
// wParam, lParam: DWORD* receiving the selection's start and end (either may
// be NULL); returns MAKELONG(start, end) (each cut to 16 bits).
inline constexpr UINT EM_GETSEL = 0x00B0;
// Selects from wParam to lParam (either order; the caret goes to lParam).
// lParam -1 means the end of the text, so (0, -1) selects all; wParam -1
// removes the selection and leaves the caret where it is.
inline constexpr UINT EM_SETSEL = 0x00B1;
// Replaces the selection with the text lParam (cut to what the limit leaves
// room for); the caret goes after it. wParam TRUE: the change can be undone.
inline constexpr UINT EM_REPLACESEL = 0x00C2;
// The most code units typing and EM_REPLACESEL leave in the field (wParam;
// 0: 32,766). WM_SETTEXT is not held to it.
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_CANUNDO = 0x00C6;
// Undoes the last change (an undo undoes the undo); FALSE when there is none.
inline constexpr UINT EM_UNDO = 0x00C7;
