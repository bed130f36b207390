/*
 * Runs the modal Choose Section dialog. Its state lives in shared globals: the dialog handle, its
 * DC, the tree area, the view and the result. ChooseSection seeds the result with the current
 * Article and starts the dialog. WM_INITDIALOG then loads the index, puts the bookmark group in
 * front and lays out the view, revealing that Article. Keys, taps and the scroll bar move or
 * change the page. A tap on an Article ends the dialog with its number, and Cancel ends it with 0.
 * WM_DESTROY releases the DC and the view.
 */
#include "index/index_dialog.h"

#include <cstdlib>

#include "dialogs/pocket_dialog.h"
#include "index/entry_list.h"
#include "index/index_accessible.h"
#include "index/index_dialog_state.h"
#include "index/index_paint.h"
#include "index/index_view.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "store/article_store.h"
#include "text/colours.h"

namespace {

constexpr int kRowCapacity = 100;

// The client rectangle less a vertical scroll bar's width on the right.
RECT TreeArea(HWND dialog) {
  RECT area{};
  GetClientRect(dialog, &area);
  area.right -= GetSystemMetrics(SM_CXVSCROLL);
  return area;
}

INT_PTR OpenDialog(HWND dialog) {
  // The handle, DC and area must be set before InitIndexTree, which builds the view from them.
  IndexDialog = dialog;
  IndexDC = GetDC(dialog);
  IndexArea = TreeArea(dialog);
  InitIndexTree();
  InitPocketDialog(dialog, kPocketDialogFlags);
  return 0;
}

// A new size: the rows laid out again, the groups shown before kept shown,
// and the page scrolled no further than the new last page allows (no blank
// rows below the last one).
void Resize(LPARAM size) {
  IndexArea = TreeArea(IndexDialog);
  // The groups open before the resize are saved first and opened again after it, then the saved
  // copy is freed.
  ExpansionPair* saved = SaveExpansion(IndexTree);
  ResizeIndex(IndexTree, LOWORD(size), HIWORD(size));
  RestoreExpansion(IndexTree, saved);
  std::free(saved);
  // With TopRow 30 and a new MaxTopRow of 24, the page moves back to 24.
  if (IndexTree != nullptr && IndexTree->TopRow > IndexTree->MaxTopRow)
    IndexTree->TopRow = IndexTree->MaxTopRow;
  PaintIndex(IndexTree, PaintErase::Erase);
  UpdateIndexScrollBar();
}

INT_PTR EraseBackground(HDC dc) {
  FillPage(dc, IndexArea.left, IndexArea.top, IndexArea.right - IndexArea.left,
           IndexArea.bottom - IndexArea.top);
  // The area is already filled, so it is repainted without another erase.
  InvalidateRect(IndexDialog, &IndexArea, FALSE);
  return 1;
}

void Activate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_ACTIVE && TaskBarWindow != nullptr) ShowWindow(TaskBarWindow, SW_HIDE);
  if (LOWORD(wParam) == WA_ACTIVE) AnnounceFocusedEntry(IndexDialog, IndexTree);
}

// Up and Page Up, Down and Page Down move one row.
INT_PTR PressKey(WPARAM key) {
  int delta = 0;
  if (key == VK_UP || key == VK_PRIOR) delta = -1;
  if (key == VK_DOWN || key == VK_NEXT) delta = 1;
  if (delta == 0) return 1;
  ScrollRows(IndexTree, delta);
  UpdateIndexScrollBar();
  AnnounceFocusedEntry(IndexDialog, IndexTree);
  return 0;
}

void Tap(LPARAM point) {
  const std::int32_t result = HitTestIndex(IndexTree, LOWORD(point), HIWORD(point));
  // A positive result is the chosen Article and closes the dialog. A negative one only brings the
  // scroll bar up to date, and 0 changes nothing.
  if (result > 0) {
    IndexResult = static_cast<std::uint16_t>(result);
    EndDialog(IndexDialog, 1);
  } else if (result < 0) {
    UpdateIndexScrollBar();
  }
}

int ScrollBarDelta(WPARAM wParam) {
  if (IndexTree == nullptr) return 0;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: return -1;
    case SB_LINEDOWN: return 1;
    // A page step is as many rows as the last paint drew.
    case SB_PAGEUP: return -IndexTree->RowsPainted;
    case SB_PAGEDOWN: return IndexTree->RowsPainted;
    case SB_THUMBPOSITION:
    // The thumb position is read as a signed 16-bit number, minus the current top row: thumb 40
    // with TopRow 25 gives 15.
    case SB_THUMBTRACK: return static_cast<std::int16_t>(HIWORD(wParam)) - IndexTree->TopRow;
    case SB_TOP: return -IndexTree->TopRow;
    default: return 0;
  }
}

INT_PTR ScrollFromBar(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int delta = ScrollBarDelta(wParam);
  if (delta != 0) ScrollRows(IndexTree, delta);
  // Default handling runs whether or not the page moved.
  DefWindowProcW(dialog, WM_VSCROLL, wParam, lParam);
  if (delta != 0) UpdateIndexScrollBar();
  return 1;
}

INT_PTR Command(HWND dialog, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case IDOK: EndDialog(dialog, 1); break;
    case IDCANCEL:
      // OK keeps IndexResult, which holds the current Article passed in, so only Cancel reports 0.
      IndexResult = 0;
      EndDialog(dialog, 2);
      break;
    default: break;
  }
  return 1;
}

void CloseDialog() {
  ReleaseDC(IndexDialog, IndexDC);
  DestroyIndexView(IndexTree);
  // Cleared so that later messages find no tree; ScrollBarDelta checks for this.
  IndexTree = nullptr;
  IndexDC = nullptr;
}

}  // namespace

std::uint16_t ChooseSection(HINSTANCE instance, HWND owner, std::uint16_t currentArticle,
                            const FontChoice* fontChoice) {
  ClearIndexDialogState();
  IndexFontChoice = fontChoice;
  // Set after the state is cleared and before the dialog starts, so it holds the current Article
  // until a tap or Cancel changes it.
  IndexResult = currentArticle;
  DialogBoxParamW(instance, MAKEINTRESOURCEW(kIndexDialogTemplate), owner, IndexDialogProc, 0);
  return IndexResult;
}

INT_PTR IndexDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OpenDialog(dialog);
    case WM_SIZE: Resize(lParam); return 0;
    case WM_PAINT: PaintIndex(IndexTree, PaintErase::Erase); return 0;
    case WM_ERASEBKGND: return EraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE: Activate(wParam); return 0;
    case WM_KEYDOWN: return PressKey(wParam);
    case WM_LBUTTONDOWN: Tap(lParam); return 0;
    case WM_VSCROLL: return ScrollFromBar(dialog, wParam, lParam);
    case WM_COMMAND: return Command(dialog, wParam);
    // The accessibility description is filled straight into the structure lParam points at.
    case WM_GETOBJECT: return DescribeIndex(IndexTree, reinterpret_cast<ACCESSIBLEINFO*>(lParam));
    case WM_DESTROY: CloseDialog(); return 0;
    default: return 0;
  }
}

void InitIndexTree() {
  unsigned length = 0;
  BYTE* index = LoadArticle(kIndexArticleNumber, &length);
  // BuildIndexList takes the loaded block and returns it or a new joined list.
  const EntryList list = BuildIndexList(EntryList{index, length});
  IndexTree = CreateIndexView(IndexDC, IndexArea, IndexFontChoice, kRowCapacity);
  LayoutIndex(IndexTree, list);
  // Uses IndexResult, which still holds the current Article at this point.
  RevealArticle(IndexTree, IndexResult);
  UpdateIndexScrollBar();
}
