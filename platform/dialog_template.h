// Dialog templates: what an RT_DIALOG resource describes (the dialog's
// styles, size, title and font, and its controls) and the bytes it is kept
// in. Resources declare a template as a DialogTemplate and store its
// encoding; DialogBoxIndirectParamW and DialogBoxParamW read the bytes.
//
// The bytes, little-endian and packed:
//   "KDLG", u32 total size in bytes, u32 style, u32 extended style,
//   i16 x, y, width, height (dialog units), u16 font point size,
//   u16 control count, text title, text font name,
//   then per control: u32 style, u32 extended style, i16 x, y, width,
//   height, u16 id, text class name, text text.
// A text is a u16 count followed by that many UTF-16 code units; the count
// 0xFFFF instead announces one u16 resource id (a control showing a
// resource, such as a bitmap, has that in place of its text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

// One control of a dialog. Positions and sizes are in dialog units. Every
// field has a default, so a declaration names only what it needs.
struct DialogControlTemplate {
  std::u16string className{};  // "STATIC", "EDIT", "LISTBOX", "BUTTON", ...
  WORD id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::u16string text{};
  WORD resourceId = 0;  // not 0: the control shows this resource instead of a text
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::u16string title{};
  std::u16string fontName{};  // with DS_SETFONT
  WORD pointSize = 0;
  std::vector<DialogControlTemplate> controls{};
};

// The template's bytes. Texts longer than 65,534 code units are cut there.
std::vector<BYTE> EncodeDialogTemplate(const DialogTemplate& dialog);
// Reads at most `size` bytes (and no further than the total size they
// declare); nothing when they are not a whole, well-formed template.
std::optional<DialogTemplate> DecodeDialogTemplate(const void* bytes, std::size_t size);
