// Text code written in reading order, for the search tests: letters as
// 'a' (alef) .. '{' (tav), marked letters as capitals, vowel points and
// pair codes as escapes, each point right after its letter. Stored order,
// the order of records and search forms, is the reverse.
#pragma once

#include <string>

#include "platform/types.h"

namespace searchtext {

inline constexpr char kHiriq[] = "\x15";
inline constexpr char kQamats[] = "\x16";
inline constexpr char kPatah[] = "\x17";
inline constexpr char kSegol[] = "\x19";
inline constexpr char kQubuts[] = "\x1a";
inline constexpr char kSheva[] = "\x1b";
inline constexpr char kHatafQamats[] = "\x1c";
inline constexpr char kHatafPatah[] = "\x1d";
inline constexpr char kHolam[] = "\x1f";
inline constexpr char kFinalKafQamats[] = "\x10";  // a pair code

inline std::string Stored(std::string reading) { return std::string(reading.rbegin(), reading.rend()); }

inline const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.c_str()); }

}  // namespace searchtext
