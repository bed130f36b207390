// The About box's pieces that need no window: the link's font and the logo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/about_link.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "tests/res/ui_resource_table.h"

namespace {

// A face that is not set becomes Tahoma, and a zero height is derived from the dpi. The expected
// heights equal -(10 * dpi / 72) with the fraction dropped: 120 dpi gives 16.67, hence -16. A set
// face and a non-zero height, even a positive one, are kept. Underline and weight 800 are forced
// in every case.
TEST(PrepareLinkFont, ForcesUnderlineAndWeightKeepsASetFaceAndHeight) {
  const struct {
    const char* name;
    const char16_t* face;
    LONG height;
    int dotsPerInch;
    const char16_t* expectedFace;
    LONG expectedHeight;
  } kCases[] = {
      {"nothing set, 96 dpi", u"", 0, 96, u"Tahoma", -13},
      {"nothing set, 120 dpi", u"", 0, 120, u"Tahoma", -16},
      {"nothing set, 72 dpi", u"", 0, 72, u"Tahoma", -10},
      {"face and height set", u"Ezra SIL", -18, 96, u"Ezra SIL", -18},
      {"only the height set", u"", 14, 96, u"Tahoma", 14},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    LOGFONTW font{};
    // At most 31 characters go into the 32-slot face array, which starts zeroed and so stays
    // terminated.
    std::u16string(c.face).copy(font.lfFaceName, 31);
    font.lfHeight = c.height;
    font.lfWeight = FW_NORMAL;
    PrepareLinkFont(font, c.dotsPerInch);
    EXPECT_EQ(std::u16string(font.lfFaceName), c.expectedFace);
    EXPECT_EQ(font.lfHeight, c.expectedHeight);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfWeight, 800);
  }
}

// Resource 113 must be 29 by 33 pixels with only black and white pixels. More than 100 black
// pixels shows it holds a drawing. Reads one column and one row past the edge return CLR_INVALID,
// which pins the size.
TEST(Logo, IsA29By33OneBitBitmap) {
  InstallUiResources();
  HBITMAP logo = LoadBitmapW(nullptr, MAKEINTRESOURCEW(113));
  ASSERT_NE(logo, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, logo);
  int black = 0;
  for (int y = 0; y < 33; ++y) {
    for (int x = 0; x < 29; ++x) {
      const COLORREF pixel = GetPixel(dc, x, y);
      ASSERT_TRUE(pixel == RGB(0, 0, 0) || pixel == RGB(255, 255, 255)) << x << "," << y;
      black += pixel == RGB(0, 0, 0) ? 1 : 0;
    }
  }
  EXPECT_GT(black, 100) << "it has a drawing";
  EXPECT_EQ(GetPixel(dc, 29, 0), CLR_INVALID) << "29 pixels wide";
  EXPECT_EQ(GetPixel(dc, 0, 33), CLR_INVALID) << "33 pixels high";
  // The previous object goes back into the DC before the DC and the bitmap are deleted. The last
  // line removes the table that InstallUiResources installed.
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(logo);
  InstallResources(nullptr, 0);
}

}  // namespace
