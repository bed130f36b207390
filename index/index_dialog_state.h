// The state of the one "Choose Section" dialog that can be open at a time,
// and its scroll bar. Cleared each time the dialog opens.
#pragma once

#include <cstdint>

#include "app/app_state.h"
#include "platform/types.h"

struct IndexView;

// On entry the current Article; on return the Article chosen, or 0.
extern std::uint16_t IndexResult;
extern HWND IndexDialog;
// Taken when the dialog opens, released when it is destroyed; the view
// measures and draws with it.
extern HDC IndexDC;
// The client rectangle less the width of a vertical scroll bar on the right.
extern RECT IndexArea;
extern IndexView* IndexTree;
// The caller's font choice (AppState.Font).
extern const FontChoice* IndexFontChoice;

// Sets every value above to zero.
void ClearIndexDialogState();

// Sets IndexDialog's vertical scroll bar (range and position only): 0 to
// IndexTree's MaxTopRow at TopRow; an empty range hides it. Nothing without
// a dialog or a view.
void UpdateIndexScrollBar();
