// Font families as the font chooser sees them, a font's description read
// back, and the screen's dots per inch.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace {

// One family as the enumeration callback reported it: the face name from the description, the
// character set from the metrics, and the font type flags passed alongside them.
struct Family {
  std::u16string face;
  BYTE charSet;
  DWORD type;
};

// State handed to Collect through the LPARAM. Collect pushes before it compares, so the size is at
// least 1 by then; with stopAfter at 0 the two never match, and the callback never asks to stop.
struct Enumeration {
  std::vector<Family> families;
  std::size_t stopAfter = 0;  // 0: never stop
};

// Callback for EnumFontFamiliesW. It checks that the description and metrics agree, records the
// family, and returns 0 to stop or 1 to go on. For example, with stopAfter 3 the first two calls
// return 1 and the third returns 0.
int Collect(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD type, LPARAM parameter) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(parameter);
  EXPECT_EQ(logFont->lfCharSet, metrics->tmCharSet) << "the description and metrics agree";
  enumeration.families.push_back({logFont->lfFaceName, metrics->tmCharSet, type});
  return enumeration.families.size() == enumeration.stopAfter ? 0 : 1;
}

// Enumerates every family (a null face name) with no stop. A result of 1 is what a run gets when
// the callback never returned 0; the stop test shows 0 when it did.
std::vector<Family> AllFamilies() {
  Enumeration enumeration;
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&enumeration)),
            1);
  return enumeration.families;
}

// Face names here are ASCII.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A face that must be installed, and the character set the layer must report for it. The two faces
// of one type family expect different sets, so the set cannot come from the family name alone.
struct FaceCase {
  const char16_t* face;
  BYTE charSet;
};
const FaceCase kInstalledFaces[] = {{u"David CLM", HEBREW_CHARSET},
                                    {u"Frank Ruehl CLM", HEBREW_CHARSET},
                                    {u"Ezra SIL", HEBREW_CHARSET},
                                    {u"DejaVu Sans", HEBREW_CHARSET},  // it has the letters
                                    {u"DejaVu Serif", ANSI_CHARSET}};

// Builds an all-zero description that names only the face. The copy is capped one unit below the
// array's size, so the last unit stays zero and the name stays terminated even when it is too
// long.
LOGFONTW Description(const std::u16string& face) {
  LOGFONTW description{};
  face.copy(description.lfFaceName, std::size(description.lfFaceName) - 1);
  return description;
}

// Linear search by exact face name. It returns null when the face is absent, or a pointer into the
// vector that stays valid only while the vector is unchanged.
const Family* Find(const std::vector<Family>& families, const std::u16string& face) {
  const auto found = std::find_if(families.begin(), families.end(),
                                  [&face](const Family& family) { return family.face == face; });
  return found == families.end() ? nullptr : &*found;
}

// Every listed face must be present with its set and the TrueType flag. Every reported face must
// be non-empty, fit the 32-unit field with its terminator (hence below 32), appear once, and carry
// no bracketed foundry suffix.
TEST(EnumFontFamiliesW, ReportsEveryFamilyOnceWithItsCharacterSet) {
  const std::vector<Family> families = AllFamilies();
  for (const FaceCase& c : kInstalledFaces) {
    const Family* family = Find(families, c.face);
    ASSERT_NE(family, nullptr) << Narrow(c.face);
    EXPECT_EQ(family->charSet, c.charSet) << Narrow(c.face);
    EXPECT_EQ(family->type, TRUETYPE_FONTTYPE) << Narrow(c.face);
  }
  std::set<std::u16string> faces;
  for (const Family& family : families) {
    EXPECT_FALSE(family.face.empty());
    EXPECT_LT(family.face.size(), 32u);
    // insert returns false in its second member when the same face was already seen, so a family
    // reported once per character set or once per foundry fails here.
    EXPECT_TRUE(faces.insert(family.face).second) << Narrow(family.face) << " reported twice";
    EXPECT_EQ(family.face.find(u" ["), std::u16string::npos)
        << Narrow(family.face) << ": the plain name, without its foundry";
  }
}

TEST(EnumFontFamiliesW, StopsWhenTheCallbackSaysSo) {
  // More than three families must exist, or a stop after three could not be told apart from
  // running out. The collected count of exactly 3 shows no callback follows a return of 0.
  ASSERT_GT(AllFamilies().size(), 3u);
  Enumeration enumeration;
  enumeration.stopAfter = 3;
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&enumeration)),
            0);
  EXPECT_EQ(enumeration.families.size(), 3u);
}

TEST(EnumFontFamiliesW, ANamedFamilyIsReportedOnlyWhenInstalled) {
  Enumeration named;
  // Naming a face limits the report to that family. An unknown name reports nothing yet still
  // returns 1, and a null callback returns 0 at once.
  EnumFontFamiliesW(nullptr, u"Ezra SIL", Collect, reinterpret_cast<LPARAM>(&named));
  ASSERT_EQ(named.families.size(), 1u);
  EXPECT_EQ(named.families[0].face, u"Ezra SIL");
  EXPECT_EQ(named.families[0].charSet, HEBREW_CHARSET);

  Enumeration missing;
  EXPECT_EQ(
      EnumFontFamiliesW(nullptr, u"No Such Family 7", Collect, reinterpret_cast<LPARAM>(&missing)),
      1);
  EXPECT_TRUE(missing.families.empty());
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, nullptr, 0), 0) << "no callback";
}

TEST(GetTextMetricsW, GivesTheCharacterSetOfTheFontsFamily) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (const FaceCase& c : kInstalledFaces) {
    // The description leaves lfCharSet zero, which is ANSI_CHARSET, so the Hebrew sets expected
    // below must come from the family the font resolved to, not from the request.
    const LOGFONTW description = Description(c.face);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    EXPECT_EQ(metrics.tmCharSet, c.charSet) << Narrow(c.face);
    // The previous font is put back before the delete, so the device context never holds a deleted
    // font.
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  DeleteDC(dc);
}

TEST(GetObjectW, GivesBackTheDescriptionAFontWasMadeFrom) {
  LOGFONTW made = Description(u"Ezra SIL");
  made.lfHeight = -20;
  made.lfWeight = 800;
  made.lfUnderline = 1;
  made.lfCharSet = HEBREW_CHARSET;
  HFONT font = CreateFontIndirectW(&made);

  // A null buffer with size 0 returns only the size a full LOGFONTW needs, and writes nothing.
  EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW))) << "the size only";
  LOGFONTW read;
  // Filling with 0xAB exposes any field the call leaves unwritten: lfItalic must read 0, and the
  // face must be terminated inside the array.
  std::fill_n(reinterpret_cast<BYTE*>(&read), sizeof read, 0xAB);
  ASSERT_EQ(GetObjectW(font, sizeof read, &read), static_cast<int>(sizeof read));
  EXPECT_EQ(read.lfHeight, -20);
  EXPECT_EQ(read.lfWeight, 800);
  EXPECT_EQ(read.lfUnderline, 1);
  EXPECT_EQ(read.lfCharSet, HEBREW_CHARSET);
  EXPECT_EQ(read.lfItalic, 0);
  EXPECT_EQ(std::u16string(read.lfFaceName), u"Ezra SIL");
  // One byte short of a whole LOGFONTW fails with 0, not a partial copy.
  EXPECT_EQ(GetObjectW(font, sizeof read - 1, &read), 0) << "a buffer too small";

  DeleteObject(font);
  // After DeleteObject the handle is no longer a font; a brush handle is refused the same way,
  // even with a buffer of the right size.
  EXPECT_EQ(GetObjectW(font, sizeof read, &read), 0) << "deleted";
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_EQ(GetObjectW(brush, sizeof read, &read), 0) << "not a font";
  DeleteObject(brush);
}

TEST(GetObjectW, TheSystemFontAndAnOverlongFaceName) {
  LOGFONTW read;
  std::fill_n(reinterpret_cast<BYTE*>(&read), sizeof read, 0xAB);
  ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof read, &read),
            static_cast<int>(sizeof read));
  EXPECT_EQ(read.lfHeight, 0);
  EXPECT_EQ(read.lfFaceName[0], 0) << "an empty face: the default";

  LOGFONTW overlong{};
  // All 32 units are non-zero, so the request carries no terminator. The font keeps the first 31
  // units and ends them with a zero, as the read-back shows.
  std::fill(std::begin(overlong.lfFaceName), std::end(overlong.lfFaceName), u'x');
  HFONT font = CreateFontIndirectW(&overlong);
  ASSERT_EQ(GetObjectW(font, sizeof read, &read), static_cast<int>(sizeof read));
  EXPECT_EQ(std::u16string(read.lfFaceName), std::u16string(31, u'x'));
  DeleteObject(font);
}

TEST(GetDeviceCaps, GivesTheLogicalDotsPerInch) {
  HDC dc = CreateCompatibleDC(nullptr);
  // 72 is only a floor; the exact value depends on the screen. An unknown index and a null device
  // context both read as 0.
  EXPECT_GE(GetDeviceCaps(dc, LOGPIXELSY), 72);
  EXPECT_GE(GetDeviceCaps(dc, LOGPIXELSX), 72);
  EXPECT_EQ(GetDeviceCaps(dc, 8), 0) << "an index it does not know";
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
  DeleteDC(dc);
}

}  // namespace
