/*
 * Decodes book source lines from UTF-8 into code points tagged with the column an editor shows,
 * and encodes code points back to UTF-8 for messages. DecodeUtf8 walks a line with DecodeOne,
 * which accepts a sequence only after checking its lead byte, each continuation byte and the
 * decoded value.
 */
#include "tools/kestro-book/utf8.h"

#include <cstdio>

namespace {

// The length of the sequence a lead byte starts, 0 for a byte that cannot
// lead one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are refused because every two-byte sequence they lead decodes below 0x80, an
  // overlong form.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  // Leads above 0xF4 could only give values past 0x10FFFF.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsValidScalar(char32_t c, int length) {
  // Indexed by sequence length: a value below the smallest for its length is overlong, so 0xE0
  // 0x80 0x80 (0 in three bytes) is refused, as are the surrogates 0xD800 to 0xDFFF.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return c >= kSmallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The code point of the sequence at line[i] and its length in bytes; 0 when
// the bytes there are not valid UTF-8.
int DecodeOne(std::string_view line, std::size_t i, char32_t* c) {
  const auto lead = static_cast<unsigned char>(line[i]);
  const int length = SequenceLength(lead);
  if (length == 0 || i + length > line.size()) return 0;
  // Keeps the lead's payload bits: length 2 masks with 0x7F >> 2 = 0x1F, length 3 with 0x0F,
  // length 4 with 0x07.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(line[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  if (!IsValidScalar(value, length)) return 0;
  *c = value;
  return length;
}

}  // namespace

std::vector<SourceChar> DecodeUtf8(std::string_view line, int* badColumn) {
  std::vector<SourceChar> chars;
  *badColumn = 0;
  int column = 1;
  for (std::size_t i = 0; i < line.size();) {
    char32_t c = 0;
    const int length = DecodeOne(line, i, &c);
    // Decoding stops at the first bad sequence, so `chars` holds only the characters before it.
    if (length == 0) {
      *badColumn = column;
      break;
    }
    chars.push_back({c, column});
    // A tab jumps to one past the next multiple of kTabWidth: from column 3, 2 / 8 * 8 + 8 + 1 =
    // 9; from column 9, 17.
    column = c == U'\t' ? (column - 1) / kTabWidth * kTabWidth + kTabWidth + 1 : column + 1;
    i += length;
  }
  return chars;
}

void AppendUtf8(std::string& out, char32_t c) {
  // The shortest form is chosen by range, so 0x5D0 takes two bytes and 0x1F600 four.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string CodePointName(char32_t c) {
  char name[16];
  // %04X pads to at least four hex digits; larger code points print more, as U+1F600.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}
