/*
 * Holds the state that the "Choose Section" dialog's code shares, resets it all in one call, and
 * copies the view's scroll position into the dialog's vertical scroll bar.
 */
#include "index/index_dialog_state.h"

#include "index/index_view.h"
#include "platform/window.h"

std::uint16_t IndexResult;
HWND IndexDialog;
HDC IndexDC;
RECT IndexArea;
IndexView* IndexTree;
const FontChoice* IndexFontChoice;

void ClearIndexDialogState() {
  IndexResult = 0;
  IndexDialog = nullptr;
  IndexDC = nullptr;
  IndexArea = RECT{};
  IndexTree = nullptr;
  IndexFontChoice = nullptr;
}

void UpdateIndexScrollBar() {
  if (IndexDialog == nullptr || IndexTree == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // No page size is set, so the bar keeps whatever page size it had before.
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  info.nMax = IndexTree->MaxTopRow;
  info.nPos = IndexTree->TopRow;
  SetScrollInfo(IndexDialog, SB_VERT, &info, TRUE);
}
