// The reading options beyond the handheld's: letters without vowel points,
// night colours and the zoom of the reading font. Each is off (or at the
// stored size) until the reader asks for it.
#pragma once

#include <cstdint>

#include "app/commands.h"

// The Hide Vowel Points mark and AppState.HidePoints together: Set shows the
// value, Toggle turns both over and lays the Article out again with the
// widths of what is drawn, keeping the text at the top of the page there.
void UpdateHidePoints(CheckMode mode);

// The Night Colours mark and AppState.NightColours together: Set shows the
// value, Toggle turns both over and repaints the window.
void UpdateNightColours(CheckMode mode);

enum class ZoomStep { Larger, Smaller };

// The size one step from `size` through the font chooser's size list: the
// next larger or smaller entry (a size between entries goes to its
// neighbour; 0, not set, reads as the default 16). At the list's ends the
// size comes back unchanged.
std::int32_t SteppedFontSize(std::int32_t size, ZoomStep step);

// The reading size of one step, or back to 16; the view takes the new
// fonts when the size changed.
void ZoomReadingFont(ZoomStep step);
void ResetReadingFontSize();
