// The interface's resources in English and in Hebrew: every one in both
// languages, alike but for their words, and the Hebrew words fit for use.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "res/ui_resources.h"
#include "tests/res/ui_resource_table.h"

namespace {
using Key = std::pair<WORD, WORD>;  // type, id

// Resource types such as RT_DIALOG are integer ids cast to pointers, so the low bits of the
// pointer give the numeric type that table entries store.
WORD TypeId(LPCWSTR type) { return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(type)); }

// Scans the table in order and returns the first entry matching type, id and language at once, or
// nullptr if none does.
const ResourceEntry* Find(LPCWSTR type, WORD id, LANGID language) {
  for (const ResourceEntry& entry : UiResourceTable())
    if (entry.type == TypeId(type) && entry.id == id && entry.language == language) return &entry;
  return nullptr;
}

// Only code units from alef to tav count, so a text of vowel points, punctuation or Latin letters
// alone fails.
bool HasHebrewLetter(std::u16string_view text) {
  for (char16_t unit : text)
    if (unit >= u'\u05D0' && unit <= u'\u05EA') return true;
  return false;
}

// "%1", "%2", ... as they occur.
std::multiset<std::u16string> Placeholders(std::u16string_view text) {
  std::multiset<std::u16string> found;
  for (std::size_t at = text.find(u'%'); at != std::u16string_view::npos && at + 1 < text.size();
       at = text.find(u'%', at + 1))
    found.insert(std::u16string(text.substr(at, 2)));
  return found;
}

TEST(InterfaceTexts, EveryResourceWithWordsIsThereInBothLanguages) {
  std::set<Key> english, hebrew;
  for (const ResourceEntry& entry : UiResourceTable()) {
    // Message-table entries are keyed by English text, so they have no English counterpart to pair
    // with.
    if (entry.type == TypeId(RT_MESSAGETABLE)) continue;  // Hebrew only: its keys are English
    if (entry.language == LANG_ENGLISH_US) english.insert({entry.type, entry.id});
    if (entry.language == LANG_HEBREW_IL) hebrew.insert({entry.type, entry.id});
  }
  EXPECT_FALSE(english.empty());
  EXPECT_EQ(english, hebrew) << "English and Hebrew hold the same resources";
  // Each pair present in English must have no language-neutral copy as well, so a lookup can only
  // land on the English or the Hebrew entry.
  for (const ResourceEntry& entry : UiResourceTable()) {
    if (english.count({entry.type, entry.id}) == 0) continue;
    EXPECT_NE(entry.language, LANG_NEUTRAL) << "resource " << entry.type << "/" << entry.id
                                            << " is also there without a language";
  }
}

std::optional<DialogTemplate> Template(WORD id, LANGID language) {
  const ResourceEntry* entry = Find(RT_DIALOG, id, language);
  return entry != nullptr ? DecodeDialogTemplate(entry->data, entry->size) : std::nullopt;
}

TEST(InterfaceTexts, DialogTemplatesDifferOnlyInTheirWords) {
  for (WORD id : {103, 105, 115, 118}) {
    const std::optional<DialogTemplate> english = Template(id, LANG_ENGLISH_US);
    std::optional<DialogTemplate> hebrew = Template(id, LANG_HEBREW_IL);
    ASSERT_TRUE(english && hebrew) << "dialog " << id;
    EXPECT_TRUE(HasHebrewLetter(hebrew->title)) << "dialog " << id;
    // Checked before the loop below, so controls[i] stays in range for both templates.
    ASSERT_EQ(english->controls.size(), hebrew->controls.size()) << "dialog " << id;
    // With the English words put in, the Hebrew template is the English one.
    hebrew->title = english->title;
    for (std::size_t i = 0; i < english->controls.size(); ++i)
      hebrew->controls[i].text = english->controls[i].text;
    // Comparing encoded bytes means ids, styles, positions and control order must all match once
    // the words are equal.
    EXPECT_EQ(EncodeDialogTemplate(*hebrew), EncodeDialogTemplate(*english)) << "dialog " << id;
  }
}

std::vector<MENUTEMPLATEITEM> Menu(LANGID language) {
  const ResourceEntry* entry = Find(RT_MENU, 102, language);
  if (entry == nullptr) return {};
  const auto* items = static_cast<const MENUTEMPLATEITEM*>(entry->data);
  // Whole items only; trailing bytes short of one MENUTEMPLATEITEM are dropped.
  return {items, items + entry->size / sizeof(MENUTEMPLATEITEM)};
}

std::u16string_view Shortcut(std::u16string_view text) {
  const std::size_t tab = text.find(u'\b');
  return tab == std::u16string_view::npos ? std::u16string_view() : text.substr(tab + 1);
}

TEST(InterfaceTexts, MenusDifferOnlyInTheirWordsAndHebrewMnemonicsAreUnique) {
  const std::vector<MENUTEMPLATEITEM> english = Menu(LANG_ENGLISH_US);
  const std::vector<MENUTEMPLATEITEM> hebrew = Menu(LANG_HEBREW_IL);
  ASSERT_EQ(english.size(), hebrew.size());
  // Cleared at each popup, so uniqueness holds only among the items after one popup header and
  // before the next.
  std::set<char16_t> mnemonics;  // of the drop-down being read
  for (std::size_t i = 0; i < english.size(); ++i) {
    EXPECT_EQ(english[i].flags, hebrew[i].flags) << "item " << i;
    EXPECT_EQ(english[i].id, hebrew[i].id) << "item " << i;
    // Separators carry no text, so they get no mnemonic and never enter the set.
    if (english[i].flags & MF_SEPARATOR) continue;
    const std::u16string_view text(hebrew[i].text);
    EXPECT_TRUE(HasHebrewLetter(text)) << "item " << i;
    EXPECT_EQ(Shortcut(text), Shortcut(english[i].text)) << "item " << i;
    const std::size_t mark = text.find(u'&');
    ASSERT_NE(mark, std::u16string_view::npos) << "item " << i << " has a mnemonic";
    // Makes sure a character follows '&' before it is taken by substr and by text[mark + 1].
    ASSERT_LT(mark + 1, text.size());
    EXPECT_TRUE(HasHebrewLetter(text.substr(mark + 1, 1))) << "item " << i;
    // A popup's own mnemonic is checked for being Hebrew but is not added to the set it starts.
    if (hebrew[i].flags & MF_POPUP) {
      mnemonics.clear();
      continue;
    }
    // insert().second is false when the letter is already in the set, i.e. a second item of the
    // same drop-down uses it.
    EXPECT_TRUE(mnemonics.insert(text[mark + 1]).second) << "item " << i << ": mnemonic used twice";
  }
}

TEST(InterfaceTexts, MessageTextsAreHebrewAndKeepTheirPlaceholders) {
  const ResourceEntry* entry = Find(RT_MESSAGETABLE, kMessageTextsId, LANG_HEBREW_IL);
  ASSERT_NE(entry, nullptr);
  const auto* texts = static_cast<const MESSAGETEXT*>(entry->data);
  // Number of whole records in the resource data.
  const std::size_t count = entry->size / sizeof(MESSAGETEXT);
  EXPECT_GT(count, 0u);
  std::set<std::u16string> keys;
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string english(texts[i].english);
    const std::u16string hebrew(texts[i].text);
    EXPECT_TRUE(keys.insert(english).second) << "one translation of each text, item " << i;
    EXPECT_TRUE(HasHebrewLetter(hebrew)) << "item " << i;
    // Multisets, so order may change in translation but each placeholder must occur as often: "%1
    // %1" against "%1" fails.
    EXPECT_EQ(Placeholders(english), Placeholders(hebrew)) << "item " << i;
  }
}

TEST(InterfaceTexts, HelpIsThereInBothLanguages) {
  const ResourceEntry* english = Find(RT_RCDATA, kHelpTextId, LANG_ENGLISH_US);
  const ResourceEntry* hebrew = Find(RT_RCDATA, kHelpTextId, LANG_HEBREW_IL);
  ASSERT_TRUE(english != nullptr && hebrew != nullptr);
  // Built from pointer and size, so the data need no terminating zero.
  const std::string englishText(static_cast<const char*>(english->data), english->size);
  const std::string hebrewText(static_cast<const char*>(hebrew->data), hebrew->size);
  // rfind with position 0 only matches at the start, making this a starts-with check.
  EXPECT_EQ(englishText.rfind("Usage: kestro [--version | --help]\n", 0), 0u);
  EXPECT_NE(hebrewText.find("kestro [--version | --help]"), std::string::npos);
  EXPECT_NE(hebrewText.find("קסטרו (ניקוד)"), std::string::npos);
}
}  // namespace
