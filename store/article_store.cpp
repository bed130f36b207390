#include "store/article_store.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/app_state.h"
#include "platform/msgbox.h"
#include "platform/resources.h"
#include "store/container.h"

namespace {

// Room behind the output for the fixed 8- and 16-byte copies below: they may
// write past the end of a short copy, always into bytes written again later
// or lying beyond U.
constexpr std::size_t kCopySlack = 16;

// Zeros written from U on: the text's end mark, and enough more that a walk
// over the records of damaged text (a last record cut short) stops at an
// end record inside the buffer.
constexpr std::size_t kEndZeros = 3;

BYTE* FailBufferError(BYTE* buffer) {
  std::free(buffer);
  MessageBoxW(nullptr, kBufferErrorText, nullptr, MB_OK);
  return nullptr;
}

constexpr std::uint64_t kEveryByte(std::uint8_t b) { return 0x0101010101010101ULL * b; }

// The 8 bytes at `p`, the first in the lowest bits.
std::uint64_t LoadLittleEndian64(const BYTE* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::little) return word;
  word = 0;
  for (int i = 7; i >= 0; --i) word = (word << 8) | p[i];
  return word;
}

// The top bits of the 8 bytes of `word` (all its other bits clear) as 8 bits,
// the first byte's in bit 0.
std::uint64_t GatherTopBits(std::uint64_t word) {
  return ((word >> 7) * 0x0102040810204080ULL) >> 56;
}

// Input is decoded a window of this many bytes at a time: one bit per byte
// says which bytes do not stand for themselves, so the token after a run of
// them is found without reading the run byte by byte.
constexpr std::size_t kWindow = 64;
// Steps inside a window start below this position, so that a step's 8-byte
// read of a run and a token's two bytes stay inside the window.
constexpr std::size_t kWindowSteps = kWindow - 8;
// Output room one step needs: a run of up to 7 and a token of up to 10
// bytes, the token written with a 16-byte copy.
constexpr std::ptrdiff_t kStepRoom = 18;

// Bit i set: byte i of the window does not stand for itself (it is 1..8 or
// 0x80..0xFF).
std::uint64_t StopBits(const BYTE* window) {
  const std::uint64_t high = kEveryByte(0x80);
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < kWindow; i += 8) {
    const std::uint64_t word = LoadLittleEndian64(window + i);
    // Sums over the low 7 bits never carry into the next byte: the first
    // sets a byte's top bit when its low bits are 1 or more, the second
    // when they are 9 or more.
    const std::uint64_t low = word & ~high;
    const std::uint64_t oneOrMore = low + kEveryByte(0x7F);
    const std::uint64_t nineOrMore = low + kEveryByte(0x77);
    const std::uint64_t stops = (word | (oneOrMore & ~nineOrMore)) & high;
    bits |= GatherTopBits(stops) << i;
  }
  return bits;
}

// Decodes the window of kWindow input bytes at `in`, as long as there is
// output room: runs of bytes standing for themselves (up to 8 at a time),
// space pairs, and back-references reaching 8 or more bytes back and not
// before the start. False when it stops at a token it leaves to the caller
// (a literal run, a reference reaching less than 8 bytes back or before the
// start); `in` and `out` are then at that token.
bool DecodeWindow(const BYTE*& in, BYTE*& out, const BYTE* outEnd, const BYTE* buffer) {
  const BYTE* const window = in;
  const std::uint64_t stops = StopBits(window);
  std::size_t at = 0;
  while (at < kWindowSteps && outEnd - out >= kStepRoom) {
    // The bit above 8 limits a run to the 8 bytes read.
    const auto run = static_cast<std::size_t>(std::countr_zero((stops >> at) | 0x100));
    std::memcpy(out, window + at, 8);
    out += run;
    at += run;
    if (run == 8) continue;

    const unsigned c = window[at];
    if (c >= 0xC0) {  // a space pair
      out[0] = ' ';
      out[1] = static_cast<BYTE>(c ^ 0x80);
      out += 2;
      at += 1;
      continue;
    }
    const unsigned word = (c << 8) | window[at + 1];
    const std::size_t distance = (word >> 3) & 0x7FF;
    if (c < 0x80 || distance < 8 || distance > static_cast<std::size_t>(out - buffer)) {
      in = window + at;
      return false;
    }
    const BYTE* from = out - distance;
    // Each 8-byte step reads only bytes that are final by then.
    std::memcpy(out, from, 8);
    std::memcpy(out + 8, from + 8, 8);
    out += (word & 7) + 3;
    at += 2;
  }
  in = window + at;
  return true;
}

// Decodes window by window while a whole window of input and a step's
// output room are left; stops at a token boundary with `in` and `out` both
// short of their ends.
void DecodeWindows(const BYTE*& in, const BYTE* inEnd, BYTE*& out, const BYTE* outEnd,
                   const BYTE* buffer) {
  while (inEnd - in >= static_cast<std::ptrdiff_t>(kWindow) && outEnd - out >= kStepRoom) {
    if (!DecodeWindow(in, out, outEnd, buffer)) return;
  }
}

}  // namespace

BYTE* UnCompress(const BYTE* source, unsigned compressedLength, unsigned length) {
  if (length == 0) return nullptr;
  auto* buffer = static_cast<BYTE*>(std::malloc(std::size_t{length} + 2 + kCopySlack));
  if (buffer == nullptr) return nullptr;

  const BYTE* in = source;
  const BYTE* const inEnd = source + compressedLength;
  BYTE* out = buffer;
  BYTE* const outEnd = buffer + length;
  while (out < outEnd && in < inEnd) {
    DecodeWindows(in, inEnd, out, outEnd, buffer);
    // A window's last token may end exactly at the end of the input.
    if (in == inEnd) break;
    const unsigned c = *in++;
    if (c >= 0xC0) {  // a space and one character 0x40..0x7F
      out[0] = ' ';
      out[1] = static_cast<BYTE>(c ^ 0x80);
      out = std::min(out + 2, outEnd);
    } else if (c >= 0x80) {  // back-reference: 11 bits distance, 3 bits length
      if (in == inEnd) return FailBufferError(buffer);
      const unsigned word = (c << 8) | *in++;
      const std::size_t distance = (word >> 3) & 0x7FF;
      if (distance == 0 || distance > static_cast<std::size_t>(out - buffer))
        return FailBufferError(buffer);
      const std::size_t count =
          std::min<std::size_t>((word & 7) + 3, static_cast<std::size_t>(outEnd - out));
      const BYTE* from = out - distance;
      if (distance >= 8) {
        // Each 8-byte step reads only bytes that are final by then.
        std::memcpy(out, from, 8);
        std::memcpy(out + 8, from + 8, 8);
      } else {
        for (std::size_t i = 0; i < count; ++i) out[i] = from[i];
      }
      out += count;
    } else if (c >= 1 && c <= 8) {  // literal run of c bytes
      const std::size_t count = std::min<std::size_t>(c, static_cast<std::size_t>(outEnd - out));
      const auto inputLeft = static_cast<std::size_t>(inEnd - in);
      if (inputLeft < count) return FailBufferError(buffer);
      std::memcpy(out, in, inputLeft >= 8 ? 8 : count);
      out += count;
      in += count;
    } else {  // 0 and 0x09..0x7F stand for themselves
      *out++ = static_cast<BYTE>(c);
    }
  }
  if (out != outEnd) return FailBufferError(buffer);
  std::memset(outEnd, 0, kEndZeros);
  return buffer;
}

BYTE* LoadArticle(int number, unsigned* length) {
  if (number < 1) return nullptr;
  const auto id = static_cast<WORD>((number + 1000) & 0xFFFF);
  HRSRC resource = FindResourceW(AppState.Instance, MAKEINTRESOURCEW(id), RT_RCDATA);
  if (resource == nullptr) return nullptr;
  const DWORD size = SizeofResource(AppState.Instance, resource);
  if (size == 0) return nullptr;
  const auto* bytes = static_cast<const BYTE*>(LoadResource(AppState.Instance, resource));
  ContainerHeader header;
  if (!ReadContainerHeader(bytes, size, &header)) return nullptr;
  if (header.payloadLength < 5 || header.compressedLength == 0) return nullptr;
  BYTE* text = UnCompress(bytes + kContainerHeaderSize, header.presentLength, header.length);
  if (text != nullptr && length != nullptr) *length = header.length;
  return text;
}
