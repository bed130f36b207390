// Buttons of dialogs: push buttons, radio buttons and buttons the dialog
// draws itself.
//
// A click (press and release over the button) or Space while it has the
// focus sends its dialog WM_COMMAND with the button's id in the low word of
// wParam, BN_CLICKED in the high word and the button in lParam. An auto
// radio button is checked first, and the other auto radio buttons of its
// group (the controls from the last one with WS_GROUP before the next)
// unchecked. Enter and Escape go to the dialog (IDOK, IDCANCEL); Tab moves
// the focus to the next tab stop.
//
// An owner-drawn button (BS_OWNERDRAW) is painted by its dialog: whenever
// it shows, the dialog gets WM_DRAWITEM with the button's id in wParam and a
// DRAWITEMSTRUCT in lParam, whose device context draws on a white button
// with the button's font (WM_SETFONT) selected, valid during the message
// only. GetDC on the button gives a context for
// measuring in its font.
#pragma once

#include "platform/types.h"

// Button styles (the low bits of a control template's style).
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_OWNERDRAW = 0x000B;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD WS_GROUP = 0x00020000;

inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;

// Messages. BM_GETCHECK returns BST_*; BM_SETCHECK sets wParam (BST_*) and
// tells nobody.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr WORD BN_CLICKED = 0;

// BM_SETCHECK and BM_GETCHECK on the dialog's button with that id; FALSE
// or BST_UNCHECKED when there is none.
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// Owner drawing.
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
  UINT CtlType;     // ODT_BUTTON
  UINT CtlID;
  UINT itemID;
  UINT itemAction;  // ODA_DRAWENTIRE
  UINT itemState;   // ODS_SELECTED while pressed, ODS_FOCUS with the focus
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;      // the whole button, in its own coordinates
  std::uintptr_t itemData;
};
