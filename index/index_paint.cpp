/*
 * Draws the index view's rows and icons into its DC and keeps one cached font per style key.
 * SelectStyleFont finds or makes an entry in the view's FontList and selects its font. PaintIndex
 * uses the page walk shared with hit testing, reselects the font only when the style key changes,
 * and draws the icon once per entry. DeleteStyleFonts frees the font handles but keeps the
 * entries, which DestroyIndexView frees later.
 */
#include "index/index_paint.h"

#include <cstdlib>

#include "app/alloc_or_die.h"
#include "app/app_state.h"
#include "index/index_view.h"
#include "platform/gdi.h"
#include "text/colours.h"
#include "text/view.h"

namespace {

// A linear search of the newest-first list; callers pass a masked key, so each key has at most one
// entry.
FontEntry* FindStyleEntry(const IndexView* view, int key) {
  for (FontEntry* entry = view->FontList; entry != nullptr; entry = entry->Next)
    if (entry->Style == key) return entry;
  return nullptr;
}

HBITMAP IconOf(const IndexRow& row) {
  if (!IsGroup(row)) return AppState.DocumentBitmap;
  return IsExpanded(row) ? AppState.MinusBitmap : AppState.PlusBitmap;
}

}  // namespace

HFONT CreateStyleFont(const IndexView* view, int key) {
  const LOGFONTW font = StyleFontDescription(view->Font, key);
  return CreateFontIndirectW(&font);
}

HFONT SelectStyleFont(IndexView* view, int styleWord) {
  if (view == nullptr) return nullptr;
  const int key = styleWord & kStyleKeyMask;
  FontEntry* entry = FindStyleEntry(view, key);
  if (entry == nullptr) {
    entry = static_cast<FontEntry*>(AllocOrDie(sizeof(FontEntry)));
    *entry = FontEntry{};
    entry->Style = static_cast<BYTE>(key);
    entry->Next = view->FontList;
    view->FontList = entry;
  }
  // An entry whose font was deleted or could not be made gets it made again
  // in place, so entries never pile up.
  if (entry->Handle == nullptr) entry->Handle = CreateStyleFont(view, key);
  // The colour is set even when the font could not be made, so the text still gets the key's
  // colour.
  if ((styleWord & kWithColour) != 0) SetTextColor(view->DC, StyleColour(key));
  if (entry->Handle == nullptr) return nullptr;
  return static_cast<HFONT>(SelectObject(view->DC, entry->Handle));
}

void DeleteStyleFonts(IndexView* view) {
  if (view == nullptr) return;
  for (FontEntry* entry = view->FontList; entry != nullptr; entry = entry->Next) {
    if (entry->Handle != nullptr) DeleteObject(entry->Handle);
    // With the handle cleared, a later SelectStyleFont makes the font again in this same entry.
    entry->Handle = nullptr;
  }
}

void PaintIndex(IndexView* view, PaintErase erase) {
  if (view == nullptr || view->Data.Bytes == nullptr || view->Rows == nullptr) return;
  view->RowsPainted = 0;
  // The test is against VisibleRows, not MaxTopRow. For example, after rows are hidden, a TopRow
  // of 5 with 3 visible rows snaps to MaxTopRow, while a TopRow between MaxTopRow and VisibleRows
  // is left as it is.
  if (view->TopRow > view->VisibleRows) view->TopRow = view->MaxTopRow;
  PageWalk walk = StartPageWalk(*view);
  // The slot at RowCount is the all-zero one, so the first row is always there.
  int style = view->Rows[walk.Row].Style;
  const COLORREF colour = GetTextColor(view->DC);
  // Rows drawn opaque take the page's colour behind them.
  const COLORREF back = SetBkColor(view->DC, CurrentColours().Page);
  // kept is the DC's font from before painting and is put back at the end; when the first font
  // cannot be made it is none, and nothing is restored.
  const HFONT kept = SelectStyleFont(view, style | kWithColour);
  if (erase == PaintErase::Erase)
    FillPage(view->DC, view->Left, view->Top, view->Width, view->Height);

  WORD iconId = 0;
  for (; PageRowFits(*view, walk); PassPageRow(*view, walk)) {
    const IndexRow& row = view->Rows[walk.Row];
    if (!IsVisible(row)) continue;
    // Only the key bits are compared, so rows whose Visible or Expanded bits differ do not cause a
    // font reselect.
    if (((row.Style ^ style) & kStyleKeyMask) != 0) {
      style = row.Style;
      SelectStyleFont(view, style | kWithColour);
    }
    // Consecutive rows with the same Id are one entry's wrapped label, so only the first of them
    // that gets painted draws the icon.
    if (row.Id != iconId) {
      DrawRowIcon(view, row, walk.Y);
      iconId = row.Id;
    }
    DrawRunConverted(view->DC, view->Data.Bytes + row.Offset, row.Count, row.X, walk.Y, row.Width,
                     row.Height);
    ++view->RowsPainted;
  }
  if (kept != nullptr) SelectObject(view->DC, kept);
  SetTextColor(view->DC, colour);
  SetBkColor(view->DC, back);
}

void DrawRowIcon(IndexView* view, const IndexRow& row, int y) {
  HBITMAP bitmap = IconOf(row);
  if (view == nullptr || bitmap == nullptr) return;
  HDC memory = CreateCompatibleDC(view->DC);
  if (memory == nullptr) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  // For a row 16 pixels high the offset is (16 - 9) / 2 = 3. A row shorter than the icon gives a
  // negative offset, which is drawn as 0 (top-aligned).
  const int offset = (row.Height - kIconSize) / 2;
  // A one-bit icon takes the text colour for its ink and the page for the rest.
  const COLORREF back = SetBkColor(view->DC, CurrentColours().Page);
  StretchBlt(view->DC, row.X + row.Width + kIconGap, y + (offset > 0 ? offset : 0), kIconSize,
             kIconSize, memory, 0, 0, kIconSize, kIconSize, SRCCOPY);
  SetBkColor(view->DC, back);
  SelectObject(memory, old);
  DeleteDC(memory);
}
