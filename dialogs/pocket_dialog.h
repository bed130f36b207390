// The handheld's dialog set-up shared by Choose Section and Choose Font.
#pragma once

#include "platform/dialog.h"
#include "platform/types.h"

// What both dialogs pass: sized to cover the main window, without a menu
// bar, the input panel lowered.
inline constexpr DWORD kPocketDialogFlags =
    SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_FULLSCREENNOMENUBAR;

// The dialog covers the main window, with the caption's OK outside
// full-screen mode; in full-screen mode it is moved up to the top of the
// screen.
void InitPocketDialog(HWND dialog, DWORD flags);
