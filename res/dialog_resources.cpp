#include "res/dialog_resources.h"

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/window.h"

namespace {
// The handheld's popup dialog with the OK button in its caption.
constexpr DWORD kPocketDialogStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT;

struct NumberedTemplate {
  WORD id;
  DialogTemplate layout;
};

// Everything inside "Choose Section" is drawn by its procedure.
const NumberedTemplate kTemplates[] = {
    {118,
     {.style = kPocketDialogStyle,
      .exStyle = WS_EX_CAPTIONOKBTN,
      .width = 160,
      .height = 160,
      .title = u"Choose Section",
      .fontName = u"System",
      .pointSize = 8}},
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
