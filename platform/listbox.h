// List boxes of dialogs: a column of texts, one of which may be selected,
// with a vertical scroll bar when they do not fit.
//
// With LBS_NOTIFY the list tells its dialog what the user does as
// WM_COMMAND, the control's id in the low word of wParam, the code in the
// high word and the control in lParam: LBN_SELCHANGE when a click or a key
// changes the selection (a message such as LB_SETCURSEL does not),
// LBN_DBLCLK on a double click, LBN_SETFOCUS and LBN_KILLFOCUS when it takes
// and loses the keyboard focus. Enter and Escape go to the dialog (IDOK,
// IDCANCEL); Tab moves the focus to the next tab stop.
#pragma once

#include "platform/types.h"

// List box styles (the low bits of a control template's style).
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;  // texts kept in order, regardless of case
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;  // the list keeps its height as given

inline constexpr LRESULT LB_ERR = -1;

// Messages. Indexes count from 0 at the top.
// Adds the text lParam: at the end, or in its order with LBS_SORT. Returns
// its index.
inline constexpr UINT LB_ADDSTRING = 0x0180;
// Removes every text; nothing is selected afterwards.
inline constexpr UINT LB_RESETCONTENT = 0x0184;
// Selects the text at index wParam (-1: none). LB_ERR for another index.
inline constexpr UINT LB_SETCURSEL = 0x0186;
// The selected index, or LB_ERR.
inline constexpr UINT LB_GETCURSEL = 0x0188;
// Copies the text at index wParam with its terminating 0 into the buffer
// lParam (large enough: LB_GETTEXTLEN + 1); returns its length or LB_ERR.
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
// Selects the first text that begins with lParam, regardless of case,
// searching after index wParam and around (-1: from the top), scrolled into
// view; returns its index. An empty lParam begins no text: LB_ERR, and the
// selection stays.
inline constexpr UINT LB_SELECTSTRING = 0x018C;
// The same without selecting.
inline constexpr UINT LB_FINDSTRING = 0x018F;

// Notification codes.
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;
