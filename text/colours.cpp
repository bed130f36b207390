#include "text/colours.h"

#include "app/app_state.h"
#include "platform/gdi.h"

namespace {

// COLORREF is 0x00BBGGRR.
constexpr PageColours kDay{
    0xFFFFFF,  // white
    0x000000,  // black
    0xFF0000,  // blue
    0xFF0000,  // blue on
    0x00FFFF,  // yellow
    0x0000FF,  // red on
    0x00FFFF,  // yellow
    0xFF0000,  // blue
};

constexpr PageColours kNight{
    0x1A1A1A,  // near black
    0xE0E0E0,  // light grey
    0xF8B48A,  // light blue
    0x80EBFF,  // light yellow on
    0x003F4D,  // dark amber
    0x808AFF,  // light red on
    0x333333,  // dark grey
    0xF8B48A,  // light blue
};

}  // namespace

const PageColours& CurrentColours() { return AppState.NightColours != 0 ? kNight : kDay; }

void FillPage(HDC dc, int x, int y, int w, int h) {
  const RECT rect{x, y, x + w, y + h};
  HBRUSH brush = CreateSolidBrush(CurrentColours().Page);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}
