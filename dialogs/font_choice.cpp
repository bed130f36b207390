/*
 * Window-free helpers for the font chooser: its size-list entries, a size read from typed text,
 * the 27-letter sample line, committing a choice into a FontChoice, and where its five controls
 * go.
 */
#include "dialogs/font_choice.h"

#include <algorithm>
#include <limits>

namespace {
std::u16string DecimalText(std::int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}
}  // namespace

std::vector<std::u16string> FontSizeEntries(std::int32_t storedSize) {
  std::vector<std::u16string> entries;
  // A stored size below the list's first entry, negative sizes included, is listed ahead of the
  // rest so that it can still be shown.
  if (storedSize != 0 && storedSize < kFontSizes[0]) entries.push_back(DecimalText(storedSize));
  for (std::int32_t size : kFontSizes) entries.push_back(DecimalText(size));
  return entries;
}

// An optional minus, then digits up to the first other character, capped at the int32 maximum:
// "12pt" gives 12, "-3" gives -3, "" gives 0.
std::int32_t FontSizeFromText(const std::u16string& text) {
  const bool negative = !text.empty() && text[0] == u'-';
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (std::size_t i = negative ? 1 : 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min(value * 10 + (text[i] - u'0'), kLimit);
  return static_cast<std::int32_t>(negative ? -value : value);
}

void FillSampleText(WCHAR (&text)[28], std::int32_t base) {
  // Descending: base 224 gives code units 250 down to 224.
  for (int k = 0; k < 27; ++k)
    text[k] = static_cast<WCHAR>(static_cast<std::int64_t>(base) + 26 - k);
  text[27] = 0;
}

void CommitFontChoice(FontChoice& target, const LOGFONTW& sample, std::int32_t checkedBase) {
  // Zero means not chosen, so that field keeps its stored value.
  if (sample.lfHeight != 0) target.FontSize = sample.lfHeight;
  if (checkedBase != 0) target.FontAsciiBase = checkedBase;
  if (sample.lfFaceName[0] != 0) SetFontName(target, sample.lfFaceName);
}

std::array<ControlPlace, 5> FontDialogLayout(int width, int height) {
  // A 7-pixel margin on each side; width 240 gives w 226 and sx 150, so the face list is 143 wide.
  const int w = width - 14;
  const int h = height - 14;
  const int sx = 2 * w / 3;
  const int sy = 2 * h / 3;
  // The right-hand column holds slots of 17 pixels from y = 7; the first
  // stays empty. Each button takes its whole slot: the toolkit's indicator
  // is taller than the handheld's 10 pixels and would be cut.
  constexpr int kSlot = 17;
  return {{{kFontFaceList, 7, 7, sx - 7, sy - 7},
           {kFontSizeList, sx + 7, 59, w - sx, sy - 59},
           {kFontSampleBox, 7, sy, w, h - sy},
           {kFontBase224Button, sx + 7, 24, w - sx, kSlot},
           {kFontBase1488Button, sx + 7, 41, w - sx, kSlot}}};
}
