// libFuzzer target over the RTF body of copied text: for any wide text
// (the input's bytes in pairs, low byte first) the measured length is the
// written one, the body is 7-bit text (printable ASCII, CR and LF), and its
// braces outside escapes balance, so the document around it stays one
// well-formed group.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "export/rtf.h"

namespace {

bool SevenBitText(const char* body, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(body[i]);
    if ((c < 0x20 || c > 0x7E) && c != '\r' && c != '\n') return false;
  }
  return true;
}

// Braces that open and close groups, never closing more than are open and
// all closed at the end; a backslash escapes the one character after it
// ("\{", "\}", "\\"), and a control word never contains a brace.
bool BalancedGroups(const char* body, std::size_t length) {
  long depth = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (body[i] == '\\') {
      ++i;
    } else if (body[i] == '{') {
      ++depth;
    } else if (body[i] == '}' && --depth < 0) {
      return false;
    }
  }
  return depth == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<WCHAR> text;
  for (std::size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<WCHAR>(data[i] | (data[i + 1] << 8)));
  text.push_back(0);

  const std::size_t measured = RtfBody(text.data(), nullptr);
  // Exactly the room the measure asks for, so a longer write is caught.
  auto* body = static_cast<char*>(std::malloc(measured + 1));
  const std::size_t written = RtfBody(text.data(), body);
  if (written != measured || body[measured] != 0 || std::strlen(body) != measured) std::abort();
  if (!SevenBitText(body, measured) || !BalancedGroups(body, measured)) std::abort();
  std::free(body);
  return 0;
}
