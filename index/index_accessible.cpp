/*
 * Describes the Choose Section page for a screen reader. RowRectangles walks the rows on the page
 * to find where each one is drawn. DescribeIndex then walks the entry list and the view's rows
 * together and gives each shown entry one item. The name is the label in reading order, under a
 * ReadingConversion set right to left. The focus goes to the entry holding the top row, and
 * AnnounceFocusedEntry reports it through a WinEvent.
 */
#include "index/index_accessible.h"

#include <algorithm>

#include "export/reading_text.h"
#include "index/entry_list.h"
#include "index/index_view.h"

namespace {

bool HasRows(const IndexView* view) {
  return view != nullptr && view->Rows != nullptr && view->RowCount != 0 &&
         view->Data.Bytes != nullptr;
}

RECT Union(const RECT& a, const RECT& b) {
  // A rectangle with no width stands for nothing gathered yet, so the first row's rectangle is
  // taken as it is.
  if (a.right <= a.left) return b;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Where each row is drawn (its text and the icon right of it), empty for
// the rows not on the page.
std::vector<RECT> RowRectangles(const IndexView& view) {
  // Rows the page walk never reaches keep this zero rectangle.
  std::vector<RECT> rects(view.RowCount, RECT{0, 0, 0, 0});
  for (PageWalk walk = StartPageWalk(view); PageRowFits(view, walk); PassPageRow(view, walk)) {
    const IndexRow& row = view.Rows[walk.Row];
    if (IsVisible(row))
      rects[static_cast<std::size_t>(walk.Row)] =
          RECT{row.X, walk.Y, row.X + row.Width + kIconGap + kIconSize, walk.Y + row.Height};
  }
  return rects;
}

// The first row of the entry at the top of the page.
int TopRowIndex(const IndexView& view) { return StartPageWalk(view).Row; }

}  // namespace

LRESULT DescribeIndex(const IndexView* view, ACCESSIBLEINFO* info) {
  if (!HasRows(view) || info == nullptr) return FALSE;
  info->role = AccessibleRole::List;
  const std::vector<RECT> rects = RowRectangles(*view);
  const int topRow = TopRowIndex(*view);
  // Lives to the end of the function, so every label is converted under it and the settings come
  // back on return.
  ReadingConversion conversion;
  conversion.SetDirection(true);
  IndexEntry entry{};
  int row = 0;
  for (std::size_t at = 0; row < view->RowCount && ReadEntry(view->Data, at, &entry);
       at = NextEntry(entry)) {
    // The entry's rows: those whose label bytes lie in its label.
    const int first = row;
    ACCESSIBLEITEM item;
    // Rows belong to this entry while their label offset lies before the next entry's start. The
    // row count carries on across entries, so each row is taken once.
    for (; row < view->RowCount && view->Rows[row].Offset < NextEntry(entry); ++row)
      item.rect = Union(item.rect, rects[static_cast<std::size_t>(row)]);
    // An entry with no rows, or whose first row is hidden, gives no item, but its rows are still
    // consumed.
    if (row == first || !IsVisible(view->Rows[first])) continue;
    const IndexRow& head = view->Rows[first];
    item.name = ReadingText(view->Data.Bytes + entry.Position + 4,
                            static_cast<int>(entry.LabelLength), true);
    item.level = entry.Level;
    item.expandable = IsGroup(head);
    item.expanded = IsExpanded(head);
    // The item's index is the list's size before the push.
    if (first <= topRow && topRow < row) info->focusedItem = static_cast<int>(info->items.size());
    info->items.push_back(std::move(item));
  }
  return TRUE;
}

void AnnounceFocusedEntry(HWND dialog, const IndexView* view) {
  ACCESSIBLEINFO info;
  if (DescribeIndex(view, &info) == FALSE || info.focusedItem < 0) return;
  // Child ids count from 1, so the first item is id 1.
  NotifyWinEvent(EVENT_OBJECT_FOCUS, dialog, OBJID_CLIENT, info.focusedItem + 1);
}
