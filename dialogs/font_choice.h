// The "Choose Font" dialog's rules that need no window: its controls and
// their places, the size list, the sample letters and what OK stores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/gdi.h"
#include "platform/types.h"

inline constexpr int kFontFaceList = 1001;
inline constexpr int kFontSampleBox = 1002;
inline constexpr int kFontBase224Button = 1004;
inline constexpr int kFontBase1488Button = 1005;
inline constexpr int kFontSizeList = 1006;

// The sizes offered, in the order listed. There is no 30.
inline constexpr std::int32_t kFontSizes[] = {10, 11, 12, 14, 16, 18, 20,
                                              22, 24, 26, 28, 32, 52, 72};

// The size list's texts for a stored size: kFontSizes in decimal, after the
// stored size's own text when it is not 0 and below the first size.
std::vector<std::u16string> FontSizeEntries(std::int32_t storedSize);

// The size an entry's text stands for: its decimal digits, after an
// optional "-"; reading stops at the first other character, and the result
// is held within 32 bits.
std::int32_t FontSizeFromText(const std::u16string& text);

// Fills text with the 27 letters addressed from base, the highest first
// (base + 26 down to base), and a terminating zero: the right-aligned
// sample box then shows alef at its right end.
void FillSampleText(WCHAR (&text)[28], std::int32_t base);

// What OK stores from the sample's description and the checked encoding
// button (224, 1488, or 0 for none): a size that is not 0, the base of a
// checked button, a face name that is not empty. Whatever is missing keeps
// its stored value.
void CommitFontChoice(FontChoice& target, const LOGFONTW& sample, std::int32_t checkedBase);

// Where a control sits in the dialog's client area.
struct ControlPlace {
  int id;
  int x, y, width, height;
};

// The controls' places for a client area of width × height: the face list
// over two thirds of the width and height, the buttons and the size list in
// the column to its right, the sample box below both.
std::array<ControlPlace, 5> FontDialogLayout(int width, int height);
