// UnCompress against the plain byte-at-a-time decoder of the benchmarks, on
// many generated inputs: well-formed streams shaped like the book's text,
// the same streams damaged or cut short, and random bytes. Both must give
// the same bytes, or both fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/palmdoc_baseline.h"
#include "store/article_store.h"
#include "tests/support/message_log.h"

namespace {

using Bytes = std::vector<BYTE>;

class StreamMaker {
 public:
  explicit StreamMaker(unsigned seed) : random_(seed) {}

  unsigned Below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }

  // A well-formed stream of at least `target` output bytes, mostly runs of
  // bytes standing for themselves, space pairs and back-references (some
  // reaching less than 8 bytes back), now and then a literal run; *length
  // receives its decompressed length.
  Bytes TextLike(unsigned target, unsigned* length) {
    Bytes stream;
    unsigned produced = 0;
    while (produced < target) {
      const unsigned kind = Below(12);
      if (kind < 5) {
        const unsigned count = 1 + Below(20);
        for (unsigned i = 0; i < count; ++i) stream.push_back(SelfStanding());
        produced += count;
      } else if (kind < 7) {
        stream.push_back(static_cast<BYTE>(0xC0 + Below(0x40)));
        produced += 2;
      } else if (kind < 11 && produced > 0) {
        const unsigned reach = std::min(produced, 2047u);
        const unsigned distance = 1 + Below(Below(4) == 0 ? std::min(reach, 7u) : reach);
        const unsigned count = 3 + Below(8);
        const unsigned word = 0x8000 | (distance << 3) | (count - 3);
        stream.push_back(static_cast<BYTE>(word >> 8));
        stream.push_back(static_cast<BYTE>(word & 0xFF));
        produced += count;
      } else {
        const unsigned count = 1 + Below(8);
        stream.push_back(static_cast<BYTE>(count));
        for (unsigned i = 0; i < count; ++i) stream.push_back(static_cast<BYTE>(Below(256)));
        produced += count;
      }
    }
    *length = produced;
    return stream;
  }

  Bytes Random(std::size_t size) {
    Bytes bytes(size);
    for (BYTE& b : bytes) b = static_cast<BYTE>(Below(256));
    return bytes;
  }

  // `stream` with a few bytes overwritten at random, or cut short.
  Bytes Damaged(Bytes stream) {
    if (Below(3) == 0) {
      stream.resize(Below(static_cast<unsigned>(stream.size())));
    } else {
      for (unsigned n = 1 + Below(3); n > 0; --n)
        stream[Below(static_cast<unsigned>(stream.size()))] = static_cast<BYTE>(Below(256));
    }
    return stream;
  }

 private:
  // Mostly the letters' and points' range, sometimes 0 or a low byte.
  BYTE SelfStanding() {
    const unsigned pick = Below(16);
    if (pick == 0) return 0;
    if (pick == 1) return static_cast<BYTE>(0x09 + Below(0x17));
    return static_cast<BYTE>(0x20 + Below(0x60));
  }

  std::mt19937 random_;
};

// Both decoders on an exact-size copy of `input` (so that a read past its
// end is caught by the sanitizer build): the same result, and the message
// exactly when UnCompress fails.
void ExpectSameResult(const Bytes& input, unsigned length, const std::string& what) {
  auto* source = static_cast<BYTE*>(std::malloc(std::max<std::size_t>(input.size(), 1)));
  std::copy(input.begin(), input.end(), source);
  const auto size = static_cast<unsigned>(input.size());

  std::optional<Bytes> expected;
  Bytes plain(length);
  if (length != 0 && BaselineDecompress(source, size, plain.data(), length)) expected = plain;

  MessageLog log;
  BYTE* buffer = UnCompress(source, size, length);
  std::optional<Bytes> actual;
  if (buffer != nullptr) actual = Bytes(buffer, buffer + length);
  std::free(buffer);
  std::free(source);

  ASSERT_EQ(actual.has_value(), expected.has_value()) << what << ", U " << length;
  if (actual) {
    EXPECT_TRUE(*actual == *expected) << what << ", U " << length;
  }
  EXPECT_EQ(log.texts().size(), (actual || length == 0) ? 0u : 1u) << what << ", U " << length;
}

TEST(UnCompressAgainstPlainDecoder, WellFormedStreamsAndOtherLengths) {
  StreamMaker maker(1);
  for (int round = 0; round < 300; ++round) {
    unsigned length = 0;
    const Bytes stream = maker.TextLike(1 + maker.Below(4000), &length);
    const std::string what = "text-like stream " + std::to_string(round);
    ExpectSameResult(stream, length, what);
    ExpectSameResult(stream, length - maker.Below(std::min(length, 40u)), what + ", U cut");
    ExpectSameResult(stream, length + 1 + maker.Below(20), what + ", U beyond");
    if (HasFailure()) return;
  }
}

TEST(UnCompressAgainstPlainDecoder, DamagedAndRandomInputs) {
  StreamMaker maker(2);
  for (int round = 0; round < 400; ++round) {
    unsigned length = 0;
    const Bytes stream = maker.TextLike(1 + maker.Below(3000), &length);
    ExpectSameResult(maker.Damaged(stream), length, "damaged stream " + std::to_string(round));
    const Bytes noise = maker.Random(1 + maker.Below(300));
    ExpectSameResult(noise, 1 + maker.Below(600), "random bytes " + std::to_string(round));
    if (HasFailure()) return;
  }
}

}  // namespace
