#include "bench/palmdoc_baseline.h"

bool BaselineDecompress(const std::uint8_t* source, std::size_t sourceLength,
                        std::uint8_t* out, std::size_t length) {
  std::size_t in = 0;
  std::size_t written = 0;
  while (written < length && in < sourceLength) {
    const unsigned c = source[in++];
    if (c >= 1 && c <= 8) {  // literal run of c bytes
      for (unsigned i = 0; i < c && written < length; ++i) {
        if (in >= sourceLength) return false;
        out[written++] = source[in++];
      }
    } else if (c <= 0x7F) {  // 0 and 0x09..0x7F stand for themselves
      out[written++] = static_cast<std::uint8_t>(c);
    } else if (c <= 0xBF) {  // back-reference: 11 bits distance, 3 bits length
      if (in >= sourceLength) return false;
      const unsigned word = (c << 8) | source[in++];
      const std::size_t distance = (word >> 3) & 0x7FF;
      const unsigned count = (word & 7) + 3;
      if (distance == 0 || distance > written) return false;
      for (unsigned i = 0; i < count && written < length; ++i) {
        out[written] = out[written - distance];
        ++written;
      }
    } else {  // a space, then the byte with its top bit cleared
      out[written++] = ' ';
      if (written < length) out[written++] = static_cast<std::uint8_t>(c ^ 0x80);
    }
  }
  return written == length;
}
