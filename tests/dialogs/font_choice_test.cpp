// The font chooser's window-free rules: the size list, the sample letters,
// what OK stores, and where the controls go.
#include "dialogs/font_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Widens byte by byte, which is enough for the ASCII digits compared here.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A non-zero stored size below 10, including a negative one, is put in front of the fixed list.
// Zero, 10 and larger sizes give the fixed list alone, even 13 and 100, which it does not contain.
// Stored 5 therefore yields 15 entries starting with "5".
TEST(FontSizeEntries, TheFixedSizesAfterASmallStoredOne) {
  const std::vector<std::u16string> kFixed = {u"10", u"11", u"12", u"14", u"16", u"18", u"20",
                                              u"22", u"24", u"26", u"28", u"32", u"52", u"72"};
  const struct {
    std::int32_t stored;
    const char16_t* first;  // nullptr: the fixed list alone
  } kCases[] = {{0, nullptr},  {5, u"5"},     {9, u"9"},      {10, nullptr},
                {13, nullptr}, {30, nullptr}, {100, nullptr}, {-5, u"-5"}};
  for (const auto& c : kCases) {
    std::vector<std::u16string> expected = kFixed;
    if (c.first != nullptr) expected.insert(expected.begin(), c.first);
    EXPECT_EQ(FontSizeEntries(c.stored), expected) << "stored " << c.stored;
  }
}

// Every listed entry must parse back to the same text. Past that, an empty string or a lone minus
// reads as 0, trailing junk is ignored, and leading junk gives 0. Overflow stops at 2147483647
// either way, so -99999999999 gives -2147483647, not the lowest int.
TEST(FontSizeFromText, ReadsBackEveryListedSize) {
  for (std::int32_t stored : {5, -5, 1, 9, 0})
    for (const std::u16string& entry : FontSizeEntries(stored))
      EXPECT_EQ(Wide(std::to_string(FontSizeFromText(entry))), entry);
  const struct {
    const char16_t* text;
    std::int32_t size;
  } kOdd[] = {{u"", 0},
              {u"-", 0},
              {u"12x", 12},
              {u"x12", 0},
              {u"99999999999", 2147483647},
              {u"-99999999999", -2147483647}};
  for (const auto& c : kOdd) EXPECT_EQ(FontSizeFromText(c.text), c.size);
}

// The buffer is filled with '?' first, so any slot FillSampleText leaves alone would show. It must
// write 27 characters counting down from base + 26 and a zero at index 27. Base 97 gives 97 + 26 =
// 123, '{', first and 'a' last.
TEST(FillSampleText, TheLettersFromTheBaseHighestFirst) {
  const struct {
    std::int32_t base;
    char16_t first, last;
  } kCases[] = {{1488, u'\u05EA', u'\u05D0'}, {224, u'\u00FA', u'\u00E0'}, {97, u'{', u'a'}};
  for (const auto& c : kCases) {
    WCHAR text[28];
    std::fill(std::begin(text), std::end(text), u'?');
    FillSampleText(text, c.base);
    EXPECT_EQ(text[0], c.first) << c.base;
    EXPECT_EQ(text[26], c.last) << c.base;
    EXPECT_EQ(text[27], 0) << c.base;
    for (int k = 1; k < 27; ++k) EXPECT_EQ(text[k], text[k - 1] - 1) << c.base << " at " << k;
  }
}

// Each part of the sample is stored only if it was chosen. A zero height keeps the stored size 13,
// an empty face keeps "Old Face", and a checked value of 0 keeps base 97. Otherwise the height
// becomes the size, so 24 is stored as 24.
TEST(CommitFontChoice, StoresWhatWasChosenAndKeepsWhatWasNot) {
  const struct {
    const char* name;
    LONG height;
    const char16_t* face;
    std::int32_t checked;
    std::int32_t size, base;
    const char16_t* storedFace;
  } kCases[] = {
      {"everything chosen", 24, u"David CLM", 1488, 24, 1488, u"David CLM"},
      {"224 checked", 12, u"Ezra SIL", 224, 12, 224, u"Ezra SIL"},
      {"no size selected", 0, u"Ezra SIL", 1488, 13, 1488, u"Ezra SIL"},
      {"no face selected", 16, u"", 224, 16, 224, u"Old Face"},
      {"no button checked", 16, u"Ezra SIL", 0, 16, 97, u"Ezra SIL"},
      {"nothing chosen", 0, u"", 0, 13, 97, u"Old Face"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FontChoice target{};
    SetFontName(target, u"Old Face");
    target.FontSize = 13;
    target.FontAsciiBase = 97;
    LOGFONTW sample{};
    sample.lfHeight = c.height;
    std::u16string(c.face).copy(sample.lfFaceName, 31);
    CommitFontChoice(target, sample, c.checked);
    EXPECT_EQ(target.FontSize, c.size);
    EXPECT_EQ(target.FontAsciiBase, c.base);
    EXPECT_EQ(std::u16string(target.FontName), c.storedFace);
  }
}

// The 7-pixel margins leave 226 by 286. Two-thirds, truncated, give 150 and 190. The face list
// spans 7 to 150 by 7 to 190, so it is 143 by 183. The column starts at 7 + 150 = 157 and is 226 -
// 150 = 76 wide, with the size list reaching 59 + 131 = 190. The sample fills the remaining 286 -
// 190 = 96 rows.
TEST(FontDialogLayout, TwoThirdsForTheFacesAndTheColumnBeside) {
  // W = 226, H = 286, sx = 150, sy = 190.
  const std::array<ControlPlace, 5> places = FontDialogLayout(240, 300);
  const ControlPlace expected[] = {{kFontFaceList, 7, 7, 143, 183},
                                   {kFontSizeList, 157, 59, 76, 131},
                                   {kFontSampleBox, 7, 190, 226, 96},
                                   {kFontBase224Button, 157, 24, 76, 17},
                                   {kFontBase1488Button, 157, 41, 76, 17}};
  // The returned places are compared by position, so their order is part of the contract.
  for (std::size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(places[i].id, expected[i].id);
    EXPECT_EQ(places[i].x, expected[i].x);
    EXPECT_EQ(places[i].y, expected[i].y);
    EXPECT_EQ(places[i].width, expected[i].width);
    EXPECT_EQ(places[i].height, expected[i].height);
  }
}

}  // namespace
