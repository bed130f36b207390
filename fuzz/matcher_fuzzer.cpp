// libFuzzer target over the search matcher: any search form against any
// record text. The matcher reads only the record's bytes (each buffer is
// sized exactly, so the sanitizers see any stray read), leaves the search
// form as it was and reports hits that lie wholly inside the record. A hit
// of the book's letters alone is also a hit of everyday spelling at the same
// place (of the same length when the form holds no star).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "search/matcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // First byte: the search form's length; second: where the scan starts.
  if (size < 3) return 0;
  const std::size_t patternLength = std::min<std::size_t>(data[0] % 48, size - 2);
  const std::uint8_t startByte = data[1];
  const std::uint8_t* rest = data + 2;
  std::vector<BYTE> pattern(rest, rest + patternLength);
  pattern.push_back(0);
  const std::vector<BYTE> before = pattern;
  const std::size_t recordLength = size - 2 - patternLength;
  if (recordLength == 0) return 0;
  auto* record = static_cast<BYTE*>(std::malloc(recordLength));
  std::memcpy(record, rest + patternLength, recordLength);

  const BYTE* from = record + (recordLength - 1) - (startByte % recordLength);
  int length = -1;
  const BYTE* hit = MatchBackward(record, pattern.data(), from, &length);
  if (pattern != before) std::abort();
  if (hit != nullptr && (hit < record || hit > from || length < 1 || hit - length + 1 < record))
    std::abort();
  int plainLength = -1;
  const BYTE* plain = MatchBackward(record, pattern.data(), from, &plainLength, Spelling::Letters);
  if (plain != nullptr) {
    int everydayLength = -1;
    if (hit == nullptr || hit < plain) std::abort();
    if (MatchBackward(record, pattern.data(), plain, &everydayLength) != plain) std::abort();
    const bool star = std::find(pattern.begin(), pattern.end(), '*') != pattern.end();
    if (!star && everydayLength != plainLength) std::abort();
  }
  if (pattern != before) std::abort();
  std::free(record);
  return 0;
}
