// Drawing the index view: its style fonts, the rows' text and their icons.
#pragma once

#include "platform/types.h"
#include "text/paint.h"

struct IndexView;
struct IndexRow;

// A font for style key `key` (its low five bits) from the view's font
// choice, as the reading view makes its fonts; none when it cannot be made.
HFONT CreateStyleFont(const IndexView* view, int key);

// Makes the font of style key styleWord & 0x1F current in the view's DC,
// creating it on first use (kept in FontList); with kWithColour (0x100)
// also sets the key's text colour. Returns the font it replaced, or none
// when the font could not be made (nothing is then selected).
HFONT SelectStyleFont(IndexView* view, int styleWord);

// Deletes every style font and clears its handle; the entries stay.
void DeleteStyleFonts(IndexView* view);

// Draws the visible rows of the page (TopRow above VisibleRows is brought
// back to MaxTopRow), with erase first filling the area white; each entry's
// first row shows its icon. Sets RowsPainted. The DC's font and text colour
// are put back. Nothing without a view, Data or rows.
void PaintIndex(IndexView* view, PaintErase erase);

// The row's 9 x 9 icon ([-] or [+] for a Group, else the document), 4
// pixels right of its text, centred on a row whose top is at y; black
// pixels in the DC's text colour, white ones in its background colour.
// Nothing when the bitmap is missing or no memory DC can be made.
void DrawRowIcon(IndexView* view, const IndexRow& row, int y);
