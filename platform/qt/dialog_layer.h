// Dialogs that cover their owner (SHInitDialog's size flags) are drawn
// inside the owner's top-level window, as a layer over the whole of it,
// rather than as windows of their own placed by screen positions: that
// holds on any display server (Wayland gives a client no global positions)
// and keeps the dialog exactly over the owner however the desktop places,
// sizes or moves it (implementation only).
//
// While a layer is shown, the rest of the owner's window takes no input
// (it still paints), the window's title is the dialog's, the keyboard focus
// stays in the layer, and activation of the window reaches the innermost
// layer as WM_ACTIVATE. Ending it gives all that back.
#pragma once

#include <QWidget>

#include "platform/window.h"

// Makes the dialog's window a layer over its owner's top-level window and
// sizes it to it (WM_SIZE follows). False when the dialog has no owner
// window to cover; it then stays a window of its own.
bool CoverOwner(HWND dialog);
// Ends the dialog's layer (nothing when it has none): the owner's window
// takes input again, gets its title back and the focus it had.
void UncoverOwner(HWND dialog);
// Whether the window is a dialog shown as a layer.
bool IsLayer(HWND window);
// The innermost layer over the top-level widget `top`, or NULL.
HWND InnermostLayer(const QWidget* top);
