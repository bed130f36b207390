// The operations on laid-out rows: taps, opening and closing, scrolling,
// revealing an Article and keeping the open entries across a new layout.
// Every walk stays within Rows[0 .. RowCount).
#include <algorithm>
#include <cstdlib>

#include "app/alloc_or_die.h"
#include "index/index_paint.h"
#include "index/index_view.h"

namespace {

bool HasRows(const IndexView* view) {
  return view != nullptr && view->Rows != nullptr && view->RowCount != 0;
}

// A tap at x on row r: the label and the icon right of it choose a Target
// or toggle anything else; a Group also toggles right of its icon.
std::int32_t TapRow(IndexView* view, int r, int x) {
  const IndexRow& row = view->Rows[r];
  const int iconEnd = row.X + row.Width + kIconGap + kIconSize;
  if (x >= row.X && x <= iconEnd) return IsTarget(row) ? RowNumber(row) : ToggleRow(view, r);
  if (IsGroup(row) && x > iconEnd) return ToggleRow(view, r);
  return 0;
}

void Show(IndexView* view, IndexRow& row) {
  if (IsVisible(row)) return;
  row.Style |= kVisibleBit;
  ++view->VisibleRows;
}

void Hide(IndexView* view, IndexRow& row) {
  if (!IsVisible(row)) return;
  row.Style &= static_cast<BYTE>(~kVisibleBit);
  --view->VisibleRows;
}

}  // namespace

std::int32_t HitTestIndex(IndexView* view, int x, int y) {
  if (!HasRows(view) || view->Data.Bytes == nullptr) return 0;
  if (x < view->Left || x > view->Left + view->Width || y < view->Top || y > view->Top + view->Height)
    return 0;
  for (PageWalk walk = StartPageWalk(*view); PageRowFits(*view, walk); PassPageRow(*view, walk)) {
    const IndexRow& row = view->Rows[walk.Row];
    if (IsVisible(row) && walk.Y + row.Height >= y) return TapRow(view, walk.Row, x);
  }
  return kTapBelowRows;
}

std::int32_t ToggleRow(IndexView* view, int t) {
  if (!HasRows(view) || t < 0 || t >= view->RowCount) return 0;
  IndexRow& toggled = view->Rows[t];
  const bool closing = IsExpanded(toggled);
  toggled.Style ^= kExpandedBit;
  const int visibleBefore = view->VisibleRows;
  const int ownIndent = RowIndent(*view, toggled);
  // d: the child indent, found past the rows of the toggled entry's own label.
  int d = t + 1 < view->RowCount ? RowIndent(*view, view->Rows[t + 1]) : 0;
  for (int r = t + 1; r < view->RowCount; ++r) {
    IndexRow& row = view->Rows[r];
    const int indent = RowIndent(*view, row);
    if (indent < d) break;
    if (RowNumber(row) == RowNumber(toggled) && indent == d) {
      if (r + 1 < view->RowCount) d = RowIndent(*view, view->Rows[r + 1]);
      continue;
    }
    // Only rows indented further lie below the toggled row: an entry
    // without any leaves its siblings alone.
    if (indent <= ownIndent) break;
    if (closing)
      Hide(view, row);
    else if (indent == d)
      Show(view, row);
  }
  if (view->VisibleRows != visibleBefore) ComputeMaxTopRow(view);
  PaintIndex(view, PaintErase::Erase);
  return -RowNumber(toggled);
}

void ScrollRows(IndexView* view, int delta) {
  if (view == nullptr) return;
  const long long moved = std::clamp<long long>(static_cast<long long>(view->TopRow) + delta, 0,
                                                view->MaxTopRow);
  if (moved == view->TopRow) return;
  view->TopRow = static_cast<std::uint16_t>(moved);
  PaintIndex(view, PaintErase::Erase);
}

void RevealArticle(IndexView* view, int number) {
  if (!HasRows(view)) return;
  const IndexRow* rows = view->Rows;
  const IndexRow* end = rows + view->RowCount;
  const IndexRow* found = std::find_if(
      rows, end, [number](const IndexRow& row) { return !IsGroup(row) && RowNumber(row) == number; });
  if (found == end || IsVisible(*found)) return;
  const int r = static_cast<int>(found - rows);
  ShowEntryRows(view, r, RowDirection::Forward);
  const IndexRow* after =
      std::find_if(found, end, [id = found->Id](const IndexRow& row) { return row.Id != id; });
  ShowEntryRows(view, static_cast<int>(after - rows), RowDirection::Forward);
  // The parents: each row above with a smaller indent than the last one shown.
  int d = RowIndent(*view, *found);
  for (int q = r - 1; q >= 0; --q) {
    const int indent = RowIndent(*view, rows[q]);
    if (indent >= d) continue;
    d = indent;
    ShowEntryRows(view, q, RowDirection::Backward);
  }
}

void ShowEntryRows(IndexView* view, int start, RowDirection direction) {
  if (!HasRows(view) || start < 0 || start >= view->RowCount) return;
  const WORD id = view->Rows[start].Id;
  const int step = direction == RowDirection::Forward ? 1 : -1;
  for (int r = start; r >= 0 && r < view->RowCount && view->Rows[r].Id == id; r += step) {
    IndexRow& row = view->Rows[r];
    if (IsVisible(row)) continue;
    Show(view, row);
    if (IsGroup(row)) row.Style &= static_cast<BYTE>(~kExpandedBit);
  }
}

ExpansionPair* SaveExpansion(const IndexView* view) {
  if (!HasRows(view) || view->Data.Bytes == nullptr) return nullptr;
  auto* saved = static_cast<ExpansionPair*>(AllocOrDie((view->RowCount + std::size_t{1}) * sizeof(ExpansionPair)));
  int n = 0;
  WORD last = 0;
  for (int r = 0; r < view->RowCount; ++r) {
    const IndexRow& row = view->Rows[r];
    // Id 0 would end the list; such a row has nothing to keep.
    if (!IsVisible(row) || row.Id == last || row.Id == 0) continue;
    saved[n++] = {row.Id, static_cast<BYTE>(row.Style & kExpandedBit)};
    last = row.Id;
  }
  if (n == 0) {
    std::free(saved);
    return nullptr;
  }
  saved[n] = {0, 0};
  return saved;
}

void RestoreExpansion(IndexView* view, const ExpansionPair* saved) {
  if (view == nullptr) return;
  int cursor = 0;
  for (const ExpansionPair* pair = saved; HasRows(view) && pair != nullptr && pair->Id != 0; ++pair) {
    while (cursor < view->RowCount && view->Rows[cursor].Id != pair->Id) ++cursor;
    if (cursor == view->RowCount) break;
    for (;; ++cursor) {
      IndexRow& row = view->Rows[cursor];
      Show(view, row);
      row.Style |= static_cast<BYTE>(pair->Expanded & kExpandedBit);
      if (cursor + 1 == view->RowCount || view->Rows[cursor + 1].Id != pair->Id) break;
    }
  }
  ComputeMaxTopRow(view);
}
