// The About box: the product's name and version, the logo, the maker's
// notice and a link that opens the maker's site in the browser.
#pragma once

#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/types.h"

inline constexpr WORD kAboutDialogTemplate = 103;

// Runs the About box modally over `owner`; returns IDOK or IDCANCEL.
INT_PTR ShowAboutBox(HINSTANCE instance, HWND owner);

INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the link button its underlined, bold font and fits the button to
// its text. Returns the font (the caller deletes it), or NULL when none
// could be made: the button then keeps its font and size.
HFONT InitLink(HWND dialog);

// Draws the link's text in blue on the button, the same in every state.
void DrawLink(HWND dialog, int controlId, const DRAWITEMSTRUCT* item);
