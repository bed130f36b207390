#include "dialogs/about_link.h"

#include <algorithm>
#include <iterator>

HFONT AboutLinkFont;

namespace {
constexpr LONG kLinkWeight = 800;
constexpr LONG kLinkPoints = 10;
constexpr char16_t kLinkFace[] = u"Tahoma";
}  // namespace

void PrepareLinkFont(LOGFONTW& font, int logPixelsY) {
  font.lfUnderline = 1;
  if (font.lfFaceName[0] == 0)
    std::copy(std::begin(kLinkFace), std::end(kLinkFace), font.lfFaceName);
  // Integer division truncates toward zero, as the height is negative.
  if (font.lfHeight == 0) font.lfHeight = -(kLinkPoints * logPixelsY) / 72;
  font.lfWeight = kLinkWeight;
}
