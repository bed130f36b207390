// The update check and the maker's site: the addresses handed to the shell,
// answered by the shell's test hook in place of the browser.
#include "dialogs/open_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/maker_site.h"
#include "platform/shell.h"

namespace {

// Narrows code units to bytes so failures print readably; only ASCII survives unchanged.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

struct Opened {
  HWND owner;
  std::u16string url;
};
// Filled by Record, which stands in for the shell's open and reports success.
std::vector<Opened> opened;
BOOL Record(HWND owner, LPCWSTR url) {
  opened.push_back({owner, url});
  return TRUE;
}

class OpenUrlTest : public testing::Test {
 protected:
  // Clears the record and installs the hook before each test; TearDown removes the hook.
  void SetUp() override {
    opened.clear();
    SetShellOpenHook(Record);
  }
  void TearDown() override { SetShellOpenHook(nullptr); }
  const HWND owner_ = reinterpret_cast<HWND>(0x5678);
};

// The update address is the maker's site, a fixed path, the product name encoded, and the version.
// It must also equal UpdateUrl(), which the no-browser message uses.
TEST_F(OpenUrlTest, CheckForUpdatesOpensTheUpdatePageWithKeyAndVersion) {
  CheckForUpdates(owner_);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].owner, owner_);
  EXPECT_EQ(Narrow(opened[0].url),
            Narrow(std::u16string(kMakerSite) +
                   u"/cgi-bin/upgrade?p=arm/Lumarith/Kestro+%28Vowels%29&v=1.84a"));
  EXPECT_EQ(opened[0].url, UpdateUrl());
}

TEST_F(OpenUrlTest, OpenMakerSiteOpensTheSite) {
  OpenMakerSite(owner_);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].url, kMakerSite);
  EXPECT_EQ(opened[0].owner, owner_);
}

// Only digits, ASCII letters, '.' and '/' pass through, and a space becomes '+'. Every other code
// unit, '-', '_' and '~' included, becomes '%' and uppercase hex with at least two digits and no
// further padding. Tab gives %09, U+05D0 gives %5D0 and U+FFFF gives %FFFF.
TEST(EncodeUrlText, EachCharacter) {
  const struct {
    char16_t in;
    const char16_t* out;
  } kCases[] = {
      {u'0', u"0"},      {u'9', u"9"},        {u'A', u"A"},         {u'Z', u"Z"},
      {u'a', u"a"},      {u'z', u"z"},        {u'.', u"."},         {u'/', u"/"},
      {u' ', u"+"},      {u'(', u"%28"},      {u')', u"%29"},       {u'+', u"%2B"},
      {u'%', u"%25"},    {u'&', u"%26"},      {u'=', u"%3D"},       {u'-', u"%2D"},
      {u'_', u"%5F"},    {u'~', u"%7E"},      {u'\t', u"%09"},      {u'\0', u"%00"},
      {u'@', u"%40"},    {u'[', u"%5B"},      {u'`', u"%60"},       {u'{', u"%7B"},
      {u'\x7F', u"%7F"}, {u'\u00E9', u"%E9"}, {u'\u05D0', u"%5D0"}, {u'\uFFFF', u"%FFFF"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Narrow(EncodeUrlText(std::u16string_view(&c.in, 1))), Narrow(c.out))
        << "code " << static_cast<unsigned>(c.in);
  // Applies those rules to a whole string: the space becomes '+' and the parentheses become %28
  // and %29.
  EXPECT_EQ(Narrow(EncodeUrlText(u"Lumarith/Kestro (Vowels)")), "Lumarith/Kestro+%28Vowels%29");
  EXPECT_EQ(EncodeUrlText(u""), u"");
}

}  // namespace
