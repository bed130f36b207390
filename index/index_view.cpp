/*
 * Lays an entry list out into right-aligned rows of right-to-left label text, and provides the
 * geometry that the other index code walks. LayoutIndex reads entries in order and selects each
 * entry's style font to measure it. LayEntry reverses the label into reading order and cuts it
 * into rows with CutRow. AppendRow maps each row back to an offset in the stored bytes.
 * ComputeMaxTopRow and the page-walk functions turn the visible rows and their heights into scroll
 * limits and into the positions used for painting and taps.
 */
#include "index/index_view.h"

#include <algorithm>
#include <cstdlib>

#include "app/alloc_or_die.h"
#include "index/index_paint.h"
#include "platform/gdi.h"
#include "text/convert.h"
#include "text/view.h"

namespace {

constexpr int kRowStep = 128;
constexpr int kMostRows = 0xFFFF;
constexpr std::size_t kLargestList = 0xFFFF;  // row offsets are 16-bit
constexpr int kUnlimitedWidth = 0x7FFF;
constexpr std::size_t kLabelStart = 4;  // after Id, Style and Level

// There is one slot beyond capacity for the all-zero terminator; slot 0 is zeroed so that a view
// with no rows still reads as ended.
IndexRow* NewRows(int capacity) {
  auto* rows = static_cast<IndexRow*>(AllocOrDie((capacity + std::size_t{1}) * sizeof(IndexRow)));
  rows[0] = IndexRow{};
  return rows;
}

std::uint16_t Clamp16(int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)); }

void ClearRows(IndexView* view) {
  view->RowCount = 0;
  if (view->Rows != nullptr) view->Rows[0] = IndexRow{};
}

void AdoptList(IndexView* view, EntryList list) {
  // ResizeIndex passes the view's own Data back in, so that buffer must not be freed before it is
  // kept.
  if (view->Data.Bytes != list.Bytes) std::free(view->Data.Bytes);
  view->Data = list;
}

// The running state of one layout.
struct LayoutPass {
  IndexView* view;
  int rows;  // rows made so far
  int rowHeight;
  int style;  // the Style byte selected last
};

// The row height: the text height of the font current in dc.
int TextHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return metrics.tmHeight;
}

// Makes row pass.rows available. Rows never outnumber the bytes of a
// (bounded) list, so the 16-bit capacity always suffices.
void MakeRoomForRow(LayoutPass& pass) {
  IndexView* view = pass.view;
  // Rows grow 128 at a time, capped at 65,535. Only slot 0 of the new block is zeroed; LayoutIndex
  // writes the terminator when the layout ends.
  if (pass.rows < view->RowCapacity) return;
  const int capacity = std::min(view->RowCapacity + kRowStep, kMostRows);
  IndexRow* grown = NewRows(capacity);
  std::copy_n(view->Rows, pass.rows, grown);
  std::free(view->Rows);
  view->Rows = grown;
  view->RowCapacity = static_cast<std::uint16_t>(capacity);
}

// How many of the `left` bytes of run (reading order) go on one row of
// `room` pixels, and their width: all that fit, broken after the last space
// when a word would be cut, a word wider than the row cut where it stops
// fitting, and one byte when not even one fits.
RunFit CutRow(HDC dc, const BYTE* run, int left, int room) {
  const RunFit fit = MeasureRun(dc, run, room, left);
  // When not even one byte fits, the row takes one byte at its full width, so LayEntry's loop
  // always moves forward.
  if (fit.Count == 0) return {MeasureRun(dc, run, kUnlimitedWidth, 1).Width, 1};
  // Example: run "ab cd" with room for 4 bytes gives Count 4, and run[4] is 'd'. The search back
  // finds the space at k = 2, so the row takes "ab". The space is then skipped at the start of the
  // next row.
  if (fit.Count < left && run[fit.Count] != ' ') {
    for (int k = fit.Count - 1; k >= 1; --k)
      if (run[k] == ' ') return {MeasureRun(dc, run, kUnlimitedWidth, k).Width, k};
  }
  return fit;
}

void AppendRow(LayoutPass& pass, const IndexEntry& entry, int indent, int p, const RunFit& fit) {
  IndexView* view = pass.view;
  IndexRow& row = view->Rows[pass.rows++];
  const int labelEnd = static_cast<int>(entry.Position + kLabelStart + entry.LabelLength);
  // p counts from the label's end in the reversed copy. Example: a 10-byte label at Position 0
  // ends at byte 14, and a first row with p 0 and Count 6 covers the stored bytes from Offset 8 to
  // 14.
  row.Offset = static_cast<std::uint16_t>(labelEnd - p - fit.Count);
  row.Count = static_cast<std::uint16_t>(fit.Count);
  row.Width = Clamp16(fit.Width);
  row.Height = Clamp16(pass.rowHeight);
  row.Id = entry.Id;
  row.Style = static_cast<BYTE>(pass.style);
  row.X = Clamp16(view->Left + view->Width - indent - row.Width);
  if (IsVisible(row)) ++view->VisibleRows;
}

// Cuts the entry's label, in reading order, into rows right-aligned at its
// indent.
void LayEntry(LayoutPass& pass, const EntryList& list, const IndexEntry& entry) {
  IndexView* view = pass.view;
  int indent = entry.Level * kLevelIndent;
  // An indent that reaches the width would leave no room, so deep levels fall back to the right
  // edge.
  if (indent >= view->Width) indent = 0;
  // pass.style starts as kStyleInitial, whose font LayoutIndex has already selected, so an entry
  // with that key measures with it directly.
  if (((entry.Style ^ pass.style) & kStyleKeyMask) != 0) {
    SelectStyleFont(view, entry.Style);
    pass.rowHeight = TextHeight(view->DC);
  }
  pass.style = entry.Style;

  const int length = static_cast<int>(entry.LabelLength);
  auto* copy = static_cast<BYTE*>(AllocOrDie(entry.LabelLength + 1));
  std::reverse_copy(list.Bytes + entry.Position + kLabelStart,
                    list.Bytes + entry.Position + kLabelStart + length, copy);
  copy[length] = 0;
  for (int p = 0, left = length;;) {
    while (left > 0 && copy[p] == ' ') ++p, --left;
    if (left == 0) break;
    MakeRoomForRow(pass);
    const RunFit fit = CutRow(view->DC, copy + p, left, view->Width - indent);
    AppendRow(pass, entry, indent, p, fit);
    p += fit.Count;
    left -= fit.Count;
  }
  std::free(copy);
}

}  // namespace

IndexView* CreateIndexView(HDC dc, const RECT& area, const FontChoice* fontChoice, int capacity) {
  if (dc == nullptr) return nullptr;
  auto* view = static_cast<IndexView*>(AllocOrDie(sizeof(IndexView)));
  *view = IndexView{};
  view->DC = dc;
  if (fontChoice != nullptr) view->Font = *fontChoice;
  view->Left = area.left;
  view->Top = area.top;
  view->Width = area.right - area.left;
  view->Height = area.bottom - area.top;
  capacity = std::clamp(capacity, 0, kMostRows);
  if (capacity > 0) {
    view->Rows = NewRows(capacity);
    view->RowCapacity = static_cast<std::uint16_t>(capacity);
  }
  return view;
}

void DestroyIndexView(IndexView* view) {
  if (view == nullptr) return;
  std::free(view->Data.Bytes);
  std::free(view->Rows);
  DeleteStyleFonts(view);
  while (FontEntry* entry = view->FontList) {
    view->FontList = entry->Next;
    std::free(entry);
  }
  std::free(view);
}

WORD LayoutIndex(IndexView* view, EntryList list) {
  if (view == nullptr) {
    std::free(list.Bytes);
    return kIndexNoList;
  }
  view->VisibleRows = 0;
  view->MaxTopRow = 0;
  ClearRows(view);
  if (list.Bytes == nullptr) return kIndexNoList;
  AdoptList(view, list);
  const EntryList bounded{list.Bytes, std::min(list.Size, kLargestList)};
  IndexEntry entry{};
  // Data has already been taken at this point, so a refused list stays owned by the view and is
  // freed with it.
  if (!ReadEntry(bounded, 0, &entry) || entry.LabelLength == 0) return kIndexRefused;

  if (view->Rows == nullptr) {
    view->Rows = NewRows(kRowStep);
    view->RowCapacity = kRowStep;
  }
  const HFONT kept = SelectStyleFont(view, kStyleInitial);
  LayoutPass pass{view, 0, TextHeight(view->DC), kStyleInitial};
  for (std::size_t at = 0; ReadEntry(bounded, at, &entry); at = NextEntry(entry))
    LayEntry(pass, bounded, entry);
  // pass.rows never exceeds RowCapacity, so the extra slot from NewRows always has room for this
  // terminator.
  view->Rows[pass.rows] = IndexRow{};
  view->RowCount = static_cast<std::uint16_t>(pass.rows);
  ComputeMaxTopRow(view);
  if (kept != nullptr) SelectObject(view->DC, kept);
  return kIndexLaidOut;
}

WORD ResizeIndex(IndexView* view, int width, int height) {
  if (view == nullptr) return kIndexNoList;
  view->Width = width;
  view->Height = height;
  return LayoutIndex(view, view->Data);
}

void ComputeMaxTopRow(IndexView* view) {
  if (view == nullptr || view->Rows == nullptr) return;
  int room = view->Height;
  int counted = 0;
  // The walk goes up from the last row. Example: Height 100 and twelve visible rows of 20 pixels:
  // five fit, so MaxTopRow is 7. Hidden rows use no room, but a hidden row taller than the room
  // left still stops the walk.
  for (int r = view->RowCount - 1; r >= 0; --r) {
    const IndexRow& row = view->Rows[r];
    if (row.Height > room) break;
    if (!IsVisible(row)) continue;
    ++counted;
    room -= row.Height;
  }
  view->MaxTopRow = static_cast<std::uint16_t>(std::max(view->VisibleRows - counted, 0));
}

int RowIndent(const IndexView& view, const IndexRow& row) {
  return view.Left + view.Width - row.X - row.Width;
}

PageWalk StartPageWalk(const IndexView& view) {
  int row = 0;
  // TopRow counts visible rows only, so the walk starts just past the TopRow-th visible row,
  // stepping over hidden rows on the way.
  for (int passed = 0; row < view.RowCount && passed < view.TopRow; ++row)
    if (IsVisible(view.Rows[row])) ++passed;
  return {row, view.Top, view.Height};
}

bool PageRowFits(const IndexView& view, const PageWalk& walk) {
  return walk.Row < view.RowCount && view.Rows[walk.Row].Height <= walk.Room;
}

void PassPageRow(const IndexView& view, PageWalk& walk) {
  const IndexRow& row = view.Rows[walk.Row++];
  if (!IsVisible(row)) return;
  walk.Y += row.Height;
  walk.Room -= row.Height;
}
