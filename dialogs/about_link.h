// The About box's link to the maker's site: its font, made when the box
// opens and deleted when it closes.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

inline constexpr int kAboutLinkButton = 1025;

// The link's font while the About box is open, else NULL.
extern HFONT AboutLinkFont;

// Turns the link button's font description into the link's: underlined and
// weight 800; an empty face becomes "Tahoma" and a height of 0 a 10-point
// one at logPixelsY dots per inch. A face and height already set are kept.
void PrepareLinkFont(LOGFONTW& font, int logPixelsY);
