// The program's own user-interface resources: menu 102, the menu-bar
// resource 102, strings 302 and 303, accelerator table 3, bitmaps 114 and
// 201-203, icon 101, the dialog templates (res/dialog_resources.h), the
// --help text (RCDATA 400) and the message table. Every resource with words
// is there in English and in Hebrew (res/texts.h).
#pragma once

#include <vector>

#include "platform/resources.h"

// Appends the user-interface resources to `table`.
void AddUiResources(std::vector<ResourceEntry>& table);
// The id of the --help text, an RCDATA resource of UTF-8 text.
inline constexpr WORD kHelpTextId = 400;
