#include "res/dialog_resources.h"

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/edit.h"
#include "platform/static.h"
#include "platform/window.h"

namespace {
// The handheld's popup dialog with the OK button in its caption.
constexpr DWORD kPocketDialogStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT;

constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE;
constexpr WORD kNoId = 0xFFFF;

struct NumberedTemplate {
  WORD id;
  DialogTemplate layout;
};

const NumberedTemplate kTemplates[] = {
    // Everything inside "Choose Section" is drawn by its procedure.
    {118,
     {.style = kPocketDialogStyle,
      .exStyle = WS_EX_CAPTIONOKBTN,
      .width = 160,
      .height = 160,
      .title = u"Choose Section",
      .fontName = u"System",
      .pointSize = 8}},
    // Search: the word typed into the field with the keyboard below it.
    {115,
     {.style = kPocketDialogStyle,
      .exStyle = WS_EX_CAPTIONOKBTN,
      .width = 126,
      .height = 131,
      .title = u"Kestro (Vowels)",
      .fontName = u"System",
      .pointSize = 8,
      .controls = {{.className = u"STATIC",
                    .id = kNoId,
                    .style = kControlStyle | SS_CENTER | SS_NOPREFIX,
                    .x = 7,
                    .y = 7,
                    .width = 112,
                    .height = 8,
                    .text = u"Search"},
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
};
}  // namespace

void AddDialogResources(std::vector<ResourceEntry>& table) {
  static const std::vector<std::vector<BYTE>> encoded = [] {
    std::vector<std::vector<BYTE>> all;
    for (const NumberedTemplate& entry : kTemplates)
      all.push_back(EncodeDialogTemplate(entry.layout));
    return all;
  }();
  for (std::size_t i = 0; i < encoded.size(); ++i)
    table.push_back(ResourceEntry{static_cast<WORD>(reinterpret_cast<std::uintptr_t>(RT_DIALOG)),
                                  kTemplates[i].id, encoded[i].data(),
                                  static_cast<DWORD>(encoded[i].size())});
}
