/*
 * Builds the reader's dialog templates (section chooser, search, font chooser and about box) and
 * adds them, encoded, to a resource table. Templates lays the dialogs out with their texts in one
 * language. AddDialogResources encodes every template once for each language in kLanguages and
 * keeps those bytes for the life of the process. Each entry it appends points into those kept
 * bytes, keyed by RT_DIALOG, the template's id and its language.
 */
#include "res/dialog_resources.h"

#include "app/version.h"
#include "dialogs/maker_site.h"
#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/edit.h"
#include "platform/listbox.h"
#include "platform/static.h"
#include "platform/window.h"
#include "res/texts.h"

namespace {
// The handheld's popup dialog with the OK button in its caption.
constexpr DWORD kPocketDialogStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT;

constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE;
// The id shared by the static labels and pictures, which nothing looks up by id.
constexpr WORD kNoId = 0xFFFF;
// The base for both list boxes of the font chooser; the face list adds LBS_SORT to it.
constexpr DWORD kListStyle =
    kControlStyle | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// One dialog resource: the id it is looked up by (118, 115, 105 or 103) and its layout before
// encoding.
struct NumberedTemplate {
  WORD id;
  DialogTemplate layout;
};

// The templates with their texts in `language`. The layout is the same in
// both; with Hebrew the layer mirrors it when it lays the dialog out.
std::vector<NumberedTemplate> Templates(LANGID language) {
  // Any language other than LANG_HEBREW_IL gets the English text, so only Hebrew changes what is
  // shown.
  const auto in = [language](const TextPair& text) {
    return std::u16string(language == LANG_HEBREW_IL ? text.hebrew : text.english);
  };
  // The SS_BITMAP statics give no width or height because the control takes its bitmap's size. In
  // the version label, u"" joined with KESTRO_VERSION makes the whole literal UTF-16, so it can be
  // appended to the translated label.
  return {
    // Everything inside "Choose Section" is drawn by its procedure.
    {118,
     {.style = kPocketDialogStyle,
      .exStyle = WS_EX_CAPTIONOKBTN,
      .width = 160,
      .height = 160,
      .title = in(kChooseSectionText),
      .fontName = u"System",
      .pointSize = 8}},
    // Search: the word typed into the field with the keyboard below it.
    {115,
     {.style = kPocketDialogStyle,
      .exStyle = WS_EX_CAPTIONOKBTN,
      .width = 126,
      .height = 131,
      .title = in(kReaderNameText),
      .fontName = u"System",
      .pointSize = 8,
      .controls = {{.className = u"STATIC",
                    .id = kNoId,
                    .style = kControlStyle | SS_CENTER | SS_NOPREFIX,
                    .x = 7,
                    .y = 7,
                    .width = 112,
                    .height = 8,
                    .text = in(kSearchLabelText)},
                   {.className = u"EDIT",
                    .id = 1013,
                    .style = kControlStyle | ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                    .x = 7,
                    .y = 21,
                    .width = 112,
                    .height = 43},
                   {.className = u"STATIC",
                    .id = kNoId,
                    .style = kControlStyle | SS_BITMAP,
                    .x = 7,
                    .y = 71,
                    .resourceId = 119}}}},
    // Choose Font: faces, sizes, the two encodings and the sample. The
    // dialog places the controls anew whenever its size changes.
    {105,
     {.style = kPocketDialogStyle,
      .exStyle = WS_EX_CAPTIONOKBTN,
      .width = 152,
      .height = 167,
      .title = in(kChooseFontText),
      .fontName = u"System",
      .pointSize = 8,
      .controls = {{.className = u"LISTBOX",
                    .id = 1001,
                    .style = kListStyle | LBS_SORT,
                    .x = 7,
                    .y = 7,
                    .width = 90,
                    .height = 100},
                   {.className = u"LISTBOX",
                    .id = 1006,
                    .style = kListStyle,
                    .x = 104,
                    .y = 40,
                    .width = 41,
                    .height = 67},
                   {.className = u"EDIT",
                    .id = 1002,
                    .style = kControlStyle | ES_MULTILINE | ES_RIGHT | ES_AUTOVSCROLL | WS_BORDER |
                             WS_TABSTOP,
                    .x = 7,
                    .y = 112,
                    .width = 138,
                    .height = 48},
                   {.className = u"BUTTON",
                    .id = 1004,
                    .style = kControlStyle | BS_AUTORADIOBUTTON,
                    .x = 104,
                    .y = 14,
                    .width = 41,
                    .height = 10,
                    .text = u"224"},
                   {.className = u"BUTTON",
                    .id = 1005,
                    .style = kControlStyle | BS_AUTORADIOBUTTON,
                    .x = 104,
                    .y = 27,
                    .width = 41,
                    .height = 10,
                    .text = u"5D0"}}}},
    // About: name and version, the logo, the notice and the link to the
    // maker's site.
    {103,
     {.style = kPocketDialogStyle,
      .exStyle = WS_EX_CAPTIONOKBTN,
      .width = 130,
      .height = 85,
      .title = in(kReaderNameText),
      .fontName = u"System",
      .pointSize = 8,
      .controls = {{.className = u"STATIC",
                    .id = kNoId,
                    .style = kControlStyle | SS_BITMAP,
                    .x = 88,
                    .y = 7,
                    .resourceId = 113},
                   {.className = u"STATIC",
                    .id = kNoId,
                    .style = kControlStyle | SS_NOPREFIX,
                    .x = 7,
                    .y = 24,
                    .width = 45,
                    .height = 8,
                    .text = in(kVersionLabelText) + u"" KESTRO_VERSION},
                   {.className = u"STATIC",
                    .id = kNoId,
                    .style = kControlStyle | SS_NOPREFIX,
                    .x = 7,
                    .y = 41,
                    .width = 80,
                    .height = 8,
                    .text = in(kMakerNoticeText)},
                   {.className = u"BUTTON",
                    .id = 1025,
                    .style = kControlStyle | BS_OWNERDRAW | WS_TABSTOP,
                    .x = 7,
                    .y = 58,
                    .width = 100,
                    .height = 8,
                    .text = kMakerSiteCaption}}}},
  };
}

// Templates is called once per language here, so the table gets four English entries followed by
// four Hebrew ones, eight in all.
constexpr LANGID kLanguages[] = {LANG_ENGLISH_US, LANG_HEBREW_IL};
}  // namespace

// Appends to `table` without clearing it, so calling this twice adds every dialog twice.
void AddDialogResources(std::vector<ResourceEntry>& table) {
  // Holds one encoded template until its ResourceEntry is made; `bytes` owns the memory that the
  // entry only points to.
  struct Encoded {
    WORD id;
    LANGID language;
    std::vector<BYTE> bytes;
  };
  // Built on the first call only (a function-local static). Because it is never freed, the data
  // pointers put into `table` stay valid after this function returns, and later calls reuse the
  // same bytes.
  static const std::vector<Encoded> encoded = [] {
    std::vector<Encoded> all;
    for (LANGID language : kLanguages)
      for (const NumberedTemplate& entry : Templates(language))
        all.push_back({entry.id, language, EncodeDialogTemplate(entry.layout)});
    return all;
  }();
  // RT_DIALOG is a pointer-typed resource type, so it goes through uintptr_t to reach its WORD
  // value. The byte count is narrowed to DWORD, which these small templates fit easily.
  for (const Encoded& entry : encoded)
    table.push_back(ResourceEntry{static_cast<WORD>(reinterpret_cast<std::uintptr_t>(RT_DIALOG)),
                                  entry.id, entry.bytes.data(),
                                  static_cast<DWORD>(entry.bytes.size()), entry.language});
}
