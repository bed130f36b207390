// The font chooser's list of families: nodes taken from blocks of 25, kept
// in the order reported, all released (the sanitizer build finds a leak).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/font_dialog_state.h"

namespace {

// Gives each reported family a distinct name, so a node's face shows which report it came from.
std::u16string FaceOf(int i) {
  const std::string name = "Family " + std::to_string(i);
  return std::u16string(name.begin(), name.end());
}

// Reports `count` families as the enumeration would; every third one Hebrew.
void Report(int count) {
  // Every call must return 1 for the enumeration to go on. Families 0, 3, 6 and so on are reported
  // as Hebrew.
  for (int i = 0; i < count; ++i) {
    LOGFONTW description{};
    FaceOf(i).copy(description.lfFaceName, 31);
    TEXTMETRICW metrics{};
    metrics.tmCharSet = i % 3 == 0 ? HEBREW_CHARSET : ANSI_CHARSET;
    ASSERT_EQ(AddFontFamily(&description, &metrics, TRUETYPE_FONTTYPE, 0), 1);
  }
}

// Walks the singly linked list from FontListHead along Next, in list order.
std::vector<const FontNode*> Listed() {
  std::vector<const FontNode*> nodes;
  for (const FontNode* node = FontListHead; node != nullptr; node = node->Next)
    nodes.push_back(node);
  return nodes;
}

// Each test starts from a reset list and frees it at the end, so the sanitizer build can see any
// node left behind.
class FontList : public testing::Test {
 protected:
  void SetUp() override { ResetFontList(); }
  void TearDown() override { FreeFontList(); }
};

// The counts cross block edges: empty, one, exactly one block, one past a block, and a partly used
// third block. FontPoolFree counts the unused nodes of the last block. For 60 that is (25 - 60 %
// 25) % 25 = 15; for 25 it is 0.
TEST_F(FontList, KeepsTheOrderInBlocksOf25) {
  for (int count : {0, 1, 25, 26, 60}) {
    SCOPED_TRACE(count);
    Report(count);
    const std::vector<const FontNode*> nodes = Listed();
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(nodes[i]->FaceName, FaceOf(i)) << i;
      EXPECT_EQ(nodes[i]->CharSet, i % 3 == 0 ? HEBREW_CHARSET : ANSI_CHARSET) << i;
      EXPECT_EQ(nodes[i]->BlockStart, i % kFontBlockNodes == 0 ? 1 : 0) << i;
      // Within a block the nodes lie side by side.
      if (i % kFontBlockNodes != 0) {
        EXPECT_EQ(nodes[i], nodes[i - 1] + 1) << i;
      }
    }
    EXPECT_EQ(FontPoolFree,
              count == 0 ? 0 : (kFontBlockNodes - count % kFontBlockNodes) % kFontBlockNodes);
    // Freeing inside the loop gives each count a fresh list. Afterwards the tail again points at
    // the head pointer, which is where the next node is linked.
    FreeFontList();
    EXPECT_EQ(FontListHead, nullptr);
    EXPECT_EQ(FontListTail, &FontListHead);
    EXPECT_EQ(FontPoolNext, nullptr);
    EXPECT_EQ(FontPoolFree, 0);
  }
}

// Matching is on the whole name. "Family 27" is family 27, and 27 % 3 == 0 makes it Hebrew, while
// "Family 2" must not match "Family 20". A prefix, an empty name or a null pointer all find
// nothing.
TEST_F(FontList, FindsAFaceByItsWholeName) {
  Report(30);
  ASSERT_NE(FindFontNode(u"Family 27"), nullptr);
  EXPECT_EQ(FindFontNode(u"Family 27")->CharSet, HEBREW_CHARSET);
  EXPECT_EQ(FindFontNode(u"Family 28")->CharSet, ANSI_CHARSET);
  EXPECT_EQ(std::u16string(FindFontNode(u"Family 2")->FaceName), u"Family 2") << "not Family 20";
  EXPECT_EQ(FindFontNode(u"Family"), nullptr) << "a prefix is not the face";
  EXPECT_EQ(FindFontNode(u""), nullptr);
  EXPECT_EQ(FindFontNode(nullptr), nullptr);
}

// All 32 slots hold 'x' and there is no terminator. The stored face is cut to 31 characters and
// terminated.
TEST_F(FontList, AnOverlongFaceIsCutAndTerminated) {
  LOGFONTW description{};
  std::fill(std::begin(description.lfFaceName), std::end(description.lfFaceName), u'x');
  TEXTMETRICW metrics{};
  AddFontFamily(&description, &metrics, 0, 0);
  ASSERT_NE(FontListHead, nullptr);
  EXPECT_EQ(std::u16string(FontListHead->FaceName), std::u16string(31, u'x'));
}

// Enumerates the fonts really installed, so the three Hebrew families and DejaVu Serif must be
// present where the test runs.
TEST_F(FontList, HoldsTheInstalledFamiliesAsTheSystemReportsThem) {
  EnumFontFamiliesW(nullptr, nullptr, AddFontFamily, 0);
  ASSERT_GT(Listed().size(), 3u);
  for (const char16_t* face : {u"David CLM", u"Frank Ruehl CLM", u"Ezra SIL"}) {
    const FontNode* node = FindFontNode(face);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->CharSet, HEBREW_CHARSET);
  }
  ASSERT_NE(FindFontNode(u"DejaVu Serif"), nullptr);
  EXPECT_EQ(FindFontNode(u"DejaVu Serif")->CharSet, ANSI_CHARSET);
}

// After a reset, the sample handle and its LOGFONT are cleared and the tail points back at the
// head.
TEST_F(FontList, ResetClearsTheSample) {
  SampleLogFont.lfHeight = 12;
  SampleFont = reinterpret_cast<HFONT>(0x10);
  ResetFontList();
  EXPECT_EQ(SampleFont, nullptr);
  EXPECT_EQ(SampleLogFont.lfHeight, 0);
  EXPECT_EQ(FontListTail, &FontListHead);
}

}  // namespace
