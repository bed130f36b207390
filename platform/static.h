// Static controls of dialogs: a text, or a picture of a bitmap resource.
//
// A static control takes no input: clicks on it reach its dialog as the
// dialog's own WM_LBUTTONDOWN (in the dialog's client coordinates), and it
// never takes the focus. Its text is its window text (SetWindowTextW),
// drawn in its font (WM_SETFONT; the dialog's font until then) from the
// top of its rectangle, broken between words.
#pragma once

#include "platform/types.h"

// Static styles (the low bits of a control template's style).
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
// The control shows the RT_BITMAP resource its template names and takes
// that bitmap's size. Where the screen has a device pixel ratio of 1.5 or
// more and an RT_BITMAP_DOUBLE resource of the same id exists, that image
// (twice as wide and high) is drawn in the same place instead.
inline constexpr DWORD SS_BITMAP = 0x000E;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
// "&" is drawn as it is; without this style "&&" draws "&" and a lone "&"
// underlines the character after it.
inline constexpr DWORD SS_NOPREFIX = 0x0080;
