// The colours the page, the title banner, the Choose Section list and the
// About box's link are drawn in: dark text on white by day, light text on a
// dark background with Night Colours (AppState.NightColours). By night body
// text keeps a contrast ratio of at least 7:1 with the page, titles and the
// hit at least 4.5:1; titles still stand out by colour and the hit by its
// background.
#pragma once

#include "platform/types.h"

struct PageColours {
  COLORREF Page;        // the background
  COLORREF Body;        // text, rules and icons
  COLORREF Title;       // headings
  COLORREF HitText;     // the search hit
  COLORREF HitBack;
  COLORREF BannerText;  // the title banner
  COLORREF BannerBack;
  COLORREF Link;        // the About box's web address
};

// The colours of the option now in force.
const PageColours& CurrentColours();

// Fills the rectangle (x, y) to (x + w, y + h) with the page colour.
void FillPage(HDC dc, int x, int y, int w, int h);
