/*
 * Turns the text pairs, menu lines, shortcuts and embedded images into ResourceEntry records and
 * appends them to the caller's table. Entries that hold words are made once for each language in
 * kLanguages: the menu, the two button strings and the help text. The Hebrew message table, the
 * menu bar, the shortcuts and the images are added once. Every entry points at storage that
 * outlives the call: constexpr arrays, the embedded image bytes, or function-local static vectors.
 * Because of this, the table holds only pointers, and nothing here frees them.
 */
#include "res/ui_resources.h"

#include <string>

#include "platform/commandbar.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "res/dialog_resources.h"
#include "res/texts.h"

// The images, embedded from res/images/ at build time.
extern const unsigned char kToolbarImage[], kIconImage[], kPlusImage[], kMinusImage[],
    kDocumentImage[], kLogoImage[], kKeyboardImage[], kKeyboardDoubleImage[];
extern const unsigned kToolbarImage_size, kIconImage_size, kPlusImage_size, kMinusImage_size,
    kDocumentImage_size, kLogoImage_size, kKeyboardImage_size, kKeyboardDoubleImage_size;

namespace {
// One line of menu 102, its text given in both languages.
struct MenuLine {
  // MF_ flags; MF_END marks the last item of a level: Exit ends File, and Go, also flagged MF_END,
  // is the last top-level popup, whose own list ends at Search Again.
  UINT flags;
  // Command id sent on choice, 0 for popups and separators; 119 appears under both File and Go, so
  // both items run the same command as Ctrl+D.
  UINT id;
  // Null only for separators, which MainMenu turns into a null item text.
  const TextPair* text;
};

// 0x08 ("\b") separates an item's name from the shortcut shown at the right.
constexpr MenuLine kMainMenu[] = {
    {MF_POPUP, 0, &kFileMenuText},
    {MF_STRING, 40004, &kAboutItemText},
    {MF_STRING, 129, &kUpdatesItemText},
    {MF_STRING, 119, &kChooseArticleItemText},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, 40006, &kFontItemText},
    {MF_STRING, 122, &kReverseItemText},
    {MF_STRING, 40010, &kHidePointsItemText},
    {MF_STRING, 40012, &kNightItemText},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, 40007, &kCopyItemText},
    {MF_STRING, 40009, &kAppendItemText},
    {MF_STRING, 40011, &kCopyPlainItemText},
    {MF_STRING | MF_END, 40005, &kExitItemText},
    {MF_POPUP | MF_END, 0, &kGoMenuText},
    {MF_STRING, 119, &kIndexItemText},
    {MF_STRING, 123, &kBookmarkItemText},
    {MF_STRING, 110, &kPreviousItemText},
    {MF_STRING, 109, &kNextItemText},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, 116, &kSearchItemText},
    {MF_STRING | MF_END, 117, &kSearchAgainItemText},
};

// The texts handed to the layer as they are, with their Hebrew: the
// tooltips, the message boxes and the layer's own lines.
constexpr const TextPair* kMessageTexts[] = {
    &kPreviousTipText, &kChooseArticleTipText, &kNextTipText, &kChooseFontText,
    &kSearchLabelText, &kSearchAgainTipText, &kReaderNameText, &kNotFoundText,
    &kRemoveBookmarkText, &kBookmarkCaptionText, &kNoMemoryText, &kErrorCaptionText,
    &kNoResourceText, &kUncompressErrorText, &kCopyOverrunText, &kNoWaylandText,
    &kNoDisplayText, &kNoXServerText, &kNotAnsweringText, &kSettingsDamagedText,
    &kSettingsLinesText, &kSettingsUnsavedText, &kSettingsLockedText, &kSettingsMovedText,
    &kSettingsStuckText, &kSettingsKeptText, &kNoBrowserText, &kSpaceKeyText,
    &kFontListText, &kSizeListText, &kSampleText,
    &kSaveFolderText, &kSaveLockFileText, &kSaveNoFreeNameText, &kSaveTooLargeText,
    &kSaveMoveAsideText, &kSaveCreateText, &kSaveWriteText, &kSaveSyncFileText,
    &kSaveCloseText, &kSaveRenameText, &kSaveSyncFolderText,
};

constexpr WORD kGoStringId = 302;
constexpr WORD kFileStringId = 303;
// The order here is the order of the per-language entries in the table: English first, then
// Hebrew.
constexpr LANGID kLanguages[] = {LANG_ENGLISH_US, LANG_HEBREW_IL};

// Any language other than LANG_HEBREW_IL gets the English text.
const char16_t* In(LANGID language, const TextPair& text) {
  return language == LANG_HEBREW_IL ? text.hebrew : text.english;
}

// The handheld's menu bar: menu 102, two drop-down buttons (File, Go).
constexpr WORD kNoImage = static_cast<WORD>(I_IMAGENONE);
constexpr WORD kDropDownStyle = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
// Menu 102 and a button count of 2, then seven WORDs per button; each button's text is string 303
// or 302, added per language in AddUiResources.
constexpr WORD kMenuBar[] = {
    102, 2,
    kNoImage, 40001, TBSTATE_ENABLED, kDropDownStyle, kFileStringId, 0, 0,
    kNoImage, 40002, TBSTATE_ENABLED, kDropDownStyle, kGoStringId,   0, 1,
};

// The shortcuts the menus show.
constexpr ACCEL kShortcuts[] = {
    {FVIRTKEY | FCONTROL, 'D', 119},   {FVIRTKEY | FCONTROL, 'F', 40006},
    {FVIRTKEY | FCONTROL, 'C', 40007}, {FVIRTKEY | FCONTROL, 'E', 40009},
    {FVIRTKEY | FCONTROL, 'Q', 40005}, {FVIRTKEY | FALT, VK_F3, 116},
    {FVIRTKEY, VK_F3, 117},
    // Beyond the handheld: points, night colours and the zoom keys (plus
    // with or without Shift, as keyboards place it).
    {FVIRTKEY | FCONTROL, 'H', 40010},
    {FVIRTKEY | FCONTROL | FSHIFT, 'C', 40011},
    {FVIRTKEY | FCONTROL, 'I', 40012},
    {FVIRTKEY | FCONTROL, VK_OEM_PLUS, 40013},
    {FVIRTKEY | FCONTROL | FSHIFT, VK_OEM_PLUS, 40013},
    {FVIRTKEY | FCONTROL, VK_OEM_MINUS, 40014},
    {FVIRTKEY | FCONTROL, '0', 40015},
};

// RT_* types are small integers cast to pointers, so this recovers the number, kept to 16 bits.
WORD TypeId(LPCWSTR type) { return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(type)); }

template <typename Data>
ResourceEntry Entry(LPCWSTR type, WORD id, const Data& data) {
  // sizeof covers the whole object, e.g. every ACCEL in kShortcuts; passing a pointer instead of
  // an array would record only the pointer's size. No language is given here.
  return ResourceEntry{TypeId(type), id, &data, static_cast<DWORD>(sizeof data)};
}

// A string's code units without the terminator.
ResourceEntry StringEntry(WORD id, const TextPair& text, LANGID language) {
  const char16_t* units = In(language, text);
  // Size in bytes, two per UTF-16 unit, without the terminator: "Go" gives 4 and "עבור אל" (7
  // units) gives 14.
  return ResourceEntry{TypeId(RT_STRING), id, units,
                       static_cast<DWORD>(std::char_traits<char16_t>::length(units) * 2), language};
}

// Menu 102 in one language; alive for the run.
const std::vector<MENUTEMPLATEITEM>& MainMenu(LANGID language) {
  // Builds the 22 items of one language, taking each text pointer from the constexpr pairs, so no
  // text is copied.
  static const auto made = [](LANGID which) {
    std::vector<MENUTEMPLATEITEM> items;
    for (const MenuLine& line : kMainMenu)
      items.push_back({line.flags, line.id, line.text != nullptr ? In(which, *line.text) : nullptr});
    return items;
  };
  static const std::vector<MENUTEMPLATEITEM> english = made(LANG_ENGLISH_US);
  static const std::vector<MENUTEMPLATEITEM> hebrew = made(LANG_HEBREW_IL);
  // Both vectors are built on the first call and live for the run, so the data() pointers kept in
  // table entries stay valid.
  return language == LANG_HEBREW_IL ? hebrew : english;
}

// The message table of Hebrew; alive for the run.
const std::vector<MESSAGETEXT>& HebrewMessageTexts() {
  static const std::vector<MESSAGETEXT> texts = [] {
    std::vector<MESSAGETEXT> all;
    // Each item pairs a text's English with its Hebrew, in the order of kMessageTexts.
    for (const TextPair* text : kMessageTexts) all.push_back({text->english, text->hebrew});
    return all;
  }();
  return texts;
}

template <typename Item>
ResourceEntry ArrayEntry(LPCWSTR type, WORD id, const std::vector<Item>& items, LANGID language) {
  // Byte size is count times item size: for menu 102, 22 × sizeof(MENUTEMPLATEITEM).
  return ResourceEntry{TypeId(type), id, items.data(),
                       static_cast<DWORD>(items.size() * sizeof(Item)), language};
}

ResourceEntry HelpEntry(LANGID language) {
  const char* text = language == LANG_HEBREW_IL ? kHelpText.hebrew : kHelpText.english;
  // strlen counts UTF-8 bytes, so Hebrew letters (two bytes each) are measured correctly; the
  // terminator is left out.
  return ResourceEntry{TypeId(RT_RCDATA), kHelpTextId, text,
                       static_cast<DWORD>(std::char_traits<char>::length(text)), language};
}

ResourceEntry ImageEntry(LPCWSTR type, WORD id, const unsigned char* bytes, unsigned size) {
  // The size comes from the embedded symbol, not from sizeof, because the image arrays have no
  // visible bound here.
  return ResourceEntry{TypeId(type), id, bytes, size};
}
}  // namespace

void AddUiResources(std::vector<ResourceEntry>& table) {
  // Four entries per language, eight in all, before the entries that are added once.
  for (LANGID language : kLanguages) {
    table.push_back(ArrayEntry(RT_MENU, 102, MainMenu(language), language));
    table.push_back(StringEntry(kGoStringId, kGoButtonText, language));
    table.push_back(StringEntry(kFileStringId, kFileButtonText, language));
    table.push_back(HelpEntry(language));
  }
  // Registered only under LANG_HEBREW_IL, with each item holding both languages.
  table.push_back(ArrayEntry(RT_MESSAGETABLE, kMessageTextsId, HebrewMessageTexts(), LANG_HEBREW_IL));
  table.push_back(Entry(RT_RCDATA, 102, kMenuBar));
  table.push_back(Entry(RT_ACCELERATOR, 3, kShortcuts));
  table.push_back(ImageEntry(RT_BITMAP, 113, kLogoImage, kLogoImage_size));
  table.push_back(ImageEntry(RT_BITMAP, 114, kToolbarImage, kToolbarImage_size));
  table.push_back(ImageEntry(RT_BITMAP, 201, kPlusImage, kPlusImage_size));
  table.push_back(ImageEntry(RT_BITMAP, 202, kMinusImage, kMinusImage_size));
  table.push_back(ImageEntry(RT_BITMAP, 203, kDocumentImage, kDocumentImage_size));
  // The search keyboard, drawn by tools/draw-keyboard.
  table.push_back(ImageEntry(RT_BITMAP, 119, kKeyboardImage, kKeyboardImage_size));
  // Shares id 119 with the bitmap above; the two are told apart by their resource type.
  table.push_back(
      ImageEntry(RT_BITMAP_DOUBLE, 119, kKeyboardDoubleImage, kKeyboardDoubleImage_size));
  table.push_back(ImageEntry(RT_GROUP_ICON, 101, kIconImage, kIconImage_size));
  // The dialog templates go after all the entries above.
  AddDialogResources(table);
}
