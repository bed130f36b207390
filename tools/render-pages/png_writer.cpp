/*
 * Builds a whole PNG in memory, then writes it in one pass. WriteImage puts a filter byte of 0
 * before each row, wraps the rows in a zlib stream of stored blocks, and frames signature, IHDR,
 * IDAT and IEND with Chunk, which adds each chunk's length, type, data and CRC. The two public
 * writers differ only in bytes per pixel.
 */
#include "tools/render-pages/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The CRC runs from `from` to the end of `data`; Chunk passes the offset of the type, so the
// length field is left out.
std::uint32_t Crc(const Bytes& data, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // 0xEDB88320 is the reflected CRC-32 polynomial of PNG and zlib; the table is built once, on
      // the first call.
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < data.size(); ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Put32(Bytes& out, std::uint32_t v) {
  // Most significant byte first, as PNG and zlib store numbers.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc(out, start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes Zlib(const Bytes& raw) {
  // Deflate with a 32K window; 0x7801 = 31 × 991 satisfies zlib's header check.
  Bytes out{0x78, 0x01};
  std::size_t pos = 0;
  // The do-while gives even empty input one final block of length 0.
  do {
    // A stored block holds at most 65535 bytes: 200000 bytes become 65535, 65535, 65535 and 3395.
    const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
    // Bit 0 marks the final block; type bits 00 mean stored, and since stored data starts
    // byte-aligned the header takes one byte.
    out.push_back(pos + n == raw.size() ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    // NLEN, the one's complement of LEN, little-endian.
    out.push_back(static_cast<std::uint8_t>(~n));
    out.push_back(static_cast<std::uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
               raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the uncompressed bytes, appended after the last block.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, (b << 16) | a);
  return out;
}

}  // namespace

namespace {

// `pixels` has `channels` bytes per pixel: 3 (RGB, colour type 2) or 4
// (RGBA, colour type 6).
bool WriteImage(const std::string& path, int width, int height, int channels,
                const std::vector<std::uint8_t>& pixels) {
  Bytes raw;
  const std::ptrdiff_t rowSize = static_cast<std::ptrdiff_t>(width) * channels;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    const auto row = pixels.begin() + y * rowSize;
    raw.insert(raw.end(), row, row + rowSize);
  }
  Bytes header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  // Bit depth 8, colour type, then compression, filter and interlace methods all 0.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});

  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Zlib(raw));
  Chunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // False when opening or writing the file failed.
  return static_cast<bool>(file);
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  return WriteImage(path, width, height, 3, rgb);
}

bool WritePngWithAlpha(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& rgba) {
  return WriteImage(path, width, height, 4, rgba);
}
