// The index view: an entry list laid out into right-aligned rows for
// right-to-left reading, and every operation that changes which rows show or
// where the view stands. It measures and draws with the dialog's DC.
#pragma once

#include <cstdint>

#include "app/app_state.h"
#include "index/entry_list.h"
#include "platform/types.h"

struct FontEntry;

// Each level moves a label this many pixels in from the right edge.
inline constexpr int kLevelIndent = 13;
// Right of a row's text: a gap, then the 9 x 9 icon.
inline constexpr int kIconGap = 4;
inline constexpr int kIconSize = 9;

// One row of one entry's label.
struct IndexRow {
  std::uint16_t Offset;  // position in Data of the row's first stored label byte
  std::uint16_t Count;   // label bytes on the row
  std::uint16_t X;       // left edge of the text, client pixels
  std::uint16_t Width;   // width of the text
  std::uint16_t Height;  // the text height of the row's style font
  std::uint16_t Id;      // the entry's Id
  BYTE Style;            // the entry's Style; Visible and Expanded change per row
};

// The rows occupy Rows[0 .. RowCount); Rows[RowCount] is an all-zero slot.
// VisibleRows counts the rows with the Visible bit; TopRow counts visible
// rows scrolled past above the area.
struct IndexView {
  IndexRow* Rows;  // RowCapacity + 1 slots, or none
  HDC DC;
  EntryList Data;  // the list laid out; owned by the view
  std::int32_t RowsPainted;  // visible rows drawn by the last paint
  FontChoice Font;           // copy of the font choice: face and size of the style fonts
  FontEntry* FontList;       // one font per style key, newest first
  std::int32_t Left, Top, Width, Height;  // the tree area, client coordinates
  std::uint16_t TopRow;
  std::uint16_t VisibleRows;
  std::uint16_t RowCount;
  std::uint16_t RowCapacity;  // the terminating slot not counted
  std::uint16_t MaxTopRow;    // the largest TopRow at which the last rows still fill the area
};

// LayoutIndex results.
inline constexpr WORD kIndexLaidOut = 0;
inline constexpr WORD kIndexNoList = 2;
inline constexpr WORD kIndexRefused = 0xFFFC;

// HitTestIndex's answer for a tap below the last row reached.
inline constexpr std::int32_t kTapBelowRows = INT32_MIN;

enum class RowDirection { Forward, Backward };

// One (Id, Expanded bit) pair of SaveExpansion's list; Id 0 ends it.
struct ExpansionPair {
  WORD Id;
  BYTE Expanded;  // 0 or kExpandedBit
};

// A new view over dc (none without dc) for the tree area `area`, with a copy
// of *fontChoice (none: all zero) and room for `capacity` rows (0: the
// first layout reserves some). Release with DestroyIndexView.
IndexView* CreateIndexView(HDC dc, const RECT& area, const FontChoice* fontChoice, int capacity);
// Releases Data, the rows, the style fonts and the record.
void DestroyIndexView(IndexView* view);

// Lays `list` out into rows: one row per stretch of label that fits into
// the area width less the entry's indent (Level x 13, or 0 when that reaches
// the width), broken at spaces, a word wider than the row cut where it stops
// fitting, and at least one byte per row. The view takes `list` (releasing
// the one it held). kIndexNoList without a list, kIndexRefused when the
// first entry is the end or has an empty label; in both cases no rows
// remain. Only the first 65,535 bytes of a list are laid out (rows hold
// 16-bit offsets). TopRow is kept.
WORD LayoutIndex(IndexView* view, EntryList list);
// Sets the area's size and lays Data out again.
WORD ResizeIndex(IndexView* view, int width, int height);
// MaxTopRow: the visible rows less those that fit at the bottom of the area
// (walking up to the first row, visible or not, taller than the room left);
// 0 when no row is visible.
void ComputeMaxTopRow(IndexView* view);

// The distance from the area's right edge to the right end of the row's text.
int RowIndent(const IndexView& view, const IndexRow& row);

// The page walk shared by painting and the hit test: from the first row not
// scrolled past, the rows in order while each fits into the room left; a
// visible row occupies Y .. Y + Height, a hidden one nothing.
struct PageWalk {
  int Row;
  int Y;
  int Room;
};
PageWalk StartPageWalk(const IndexView& view);
bool PageRowFits(const IndexView& view, const PageWalk& walk);
void PassPageRow(const IndexView& view, PageWalk& walk);

// A tap at client (x, y): the Number of a Target tapped (> 0); 0 when
// nothing happened; -Number after a toggle; kTapBelowRows below the last
// row reached.
std::int32_t HitTestIndex(IndexView* view, int x, int y);
// Flips the row's Expanded bit and hides (closing) or shows (opening, the
// rows at the child indent only) the rows below it with a greater indent;
// repaints. Returns -Number of the row (0 for a row out of range).
std::int32_t ToggleRow(IndexView* view, int row);
// Moves TopRow by delta within 0..MaxTopRow; repaints when it moved.
void ScrollRows(IndexView* view, int delta);
// Makes the first non-Group entry of Article `number` visible, with the
// entry after it and every parent above it; TopRow and MaxTopRow stay.
void RevealArticle(IndexView* view, int number);
// From `row` in `direction`, over the rows with its Id: shows each hidden
// one (a Group so shown gets its Expanded bit cleared).
void ShowEntryRows(IndexView* view, int row, RowDirection direction);

// The first visible row of each entry as (Id, Expanded bit), in row order,
// ended by Id 0 (release with free); none when nothing is visible.
ExpansionPair* SaveExpansion(const IndexView* view);
// Sets Visible and the saved Expanded bit again on each saved entry's rows,
// searching onwards in row order; then recomputes MaxTopRow.
void RestoreExpansion(IndexView* view, const ExpansionPair* saved);

// The fields of a row's Id and Style.
inline bool IsGroup(const IndexRow& row) { return (row.Id & kGroupBit) != 0; }
inline bool IsTarget(const IndexRow& row) { return (row.Id & kTargetBit) != 0; }
inline int RowNumber(const IndexRow& row) { return row.Id & kNumberMask; }
inline bool IsVisible(const IndexRow& row) { return (row.Style & kVisibleBit) != 0; }
inline bool IsExpanded(const IndexRow& row) { return (row.Style & kExpandedBit) != 0; }
