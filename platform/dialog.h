// Modal dialogs made from templates (platform/dialog_template.h), the
// dialog manager's default handling, and the handheld shell's dialog
// set-up.
//
// A dialog is a top-level window owned by `owner`, with a backing image like
// every window (GetDC, BeginPaint, InvalidateRect), a vertical scroll bar
// that shows once SetScrollInfo gives it a range, and, when its template
// has WS_EX_CAPTIONOKBTN, a slim caption strip at its top holding the title
// and an "OK" button; the client area lies below the strip. Its size and
// position come from the template in dialog units, converted through the
// template font's base units (DS_CENTER centres it over the owner). It is
// a transient window of its owner's: on Wayland, which gives a client no
// screen positions, the compositor places it (centred over the owner).
//
// The dialog procedure gets no message before WM_INITDIALOG and none after
// WM_DESTROY. It returns TRUE when it handled a message (for WM_INITDIALOG:
// give the keyboard focus to the dialog's first tab stop; the procedure
// sets it itself otherwise), and FALSE for the default handling:
//   WM_COMMAND IDOK or IDCANCEL  ends the dialog with that id
//   WM_CLOSE                     sends WM_COMMAND IDCANCEL
//   anything else                as DefWindowProcW (WM_PAINT validates,
//                                WM_ERASEBKGND fills white)
// For a message it handled, the procedure's value is the message's result
// (WM_ERASEBKGND: not 0, the background is erased).
// Escape and Enter never reach the procedure as WM_KEYDOWN: they arrive as
// WM_COMMAND IDCANCEL and IDOK, as does a click on the caption's "OK".
#pragma once

#include <cstdint>

#include "platform/msgbox.h"  // IDOK, IDCANCEL
#include "platform/types.h"

using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr UINT WM_INITDIALOG = 0x0110;  // wParam: NULL; lParam: the creation parameter

// Dialog styles (the low word of a dialog template's style).
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_CENTER = 0x0800;
// The handheld's "OK" button in the dialog's caption.
inline constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000;

// A dialog template's bytes: an RT_DIALOG resource as LoadResource hands it
// out, or EncodeDialogTemplate's result.
struct DLGTEMPLATE;
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;

// Makes the dialog, sends WM_INITDIALOG with `param`, shows it and runs a
// modal loop until EndDialog; then sends WM_DESTROY, destroys the dialog and
// returns EndDialog's result. The owner's top-level window takes no input
// meanwhile (its windows still paint). While the program is closing the
// dialog does not open; when the program starts closing or quitting while
// the dialog runs, its loop ends. Either way the result is IDCANCEL. Returns -1 for a damaged template, without a GUI, or when the
// dialog cannot be made; the procedure then gets no message.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param);
// The same with the RT_DIALOG resource `templateName` (a numeric id).
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param);
// Ends the modal loop of `dialog` once the current message is handled;
// DialogBox then returns `result`. FALSE when `dialog` is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The dialog base units of the dialog font ("System" 8 point): the average
// character width in the low word, the line height in the high word, in
// logical pixels. A template's x and width are in quarters of the first,
// y and height in eighths of the second.
LONG GetDialogBaseUnits();

// Controls. The dialog makes the controls its template lists (the classes
// "STATIC", platform/static.h, "EDIT", platform/edit.h, "LISTBOX",
// platform/listbox.h, and "BUTTON", platform/button.h; a control of another
// class is left out) before WM_INITDIALOG, each a child window with
// its id, in template order (shown when its style has WS_VISIBLE), which is
// also the order of Tab between the controls with WS_TABSTOP. A procedure returning TRUE for WM_INITDIALOG
// gives the focus to the first of them (else to the dialog's client area).
// NULL when the dialog has no control with that id.
HWND GetDlgItem(HWND dialog, int id);
// SendMessageW to the control with that id; 0 when there is none.
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The text of the control with that id (WM_GETTEXT, at most capacity - 1
// code units and a 0; returns how many were copied, 0 when there is no such
// control) and WM_SETTEXT on it.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int capacity);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);

// The handheld shell's dialog set-up.
struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};
inline constexpr DWORD SHIDIM_FLAGS = 0x0001;
inline constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
inline constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
inline constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
inline constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
inline constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;

// With SHIDIM_FLAGS: any of the three size flags makes the dialog cover
// its owner's top-level window (or the screen without one), which sends
// WM_SIZE. It is drawn inside that window, over all of it, and follows its
// size; MoveWindow leaves it there; the window shows the dialog's title and
// the rest of it takes no input meanwhile. This holds on X11 and Wayland
// alike. The caption's "OK" is shown with SHIDIF_DONEBUTTON and hidden
// without it, whatever the template says. The input panel does not exist
// here (SHIDIF_SIPDOWN does nothing). FALSE when hDlg is no dialog.
BOOL SHInitDialog(SHINITDLGINFO* info);
