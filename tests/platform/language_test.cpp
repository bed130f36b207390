// The interface language chosen from the desktop's language settings.
#include <gtest/gtest.h>

#include "platform/language.h"

namespace {
struct LanguageCase {
  const char* name;
  // The order LANGUAGE, LC_ALL, LC_MESSAGES, LANG follows that comment; a null entry is an unset
  // variable, kept distinct from an empty one.
  LanguageEnvironment environment;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
  LANGID expected;
};

// LC_ALL outranks LC_MESSAGES, which outranks LANG. LANGUAGE, read left to right, takes the first
// English or Hebrew entry, but only when a locale is set that is not C, C.UTF-8 or POSIX;
// otherwise US English. For example, "fr:he_IL:en" skips fr and gives Hebrew.
const LanguageCase kCases[] = {
    {"nothing set", {nullptr, nullptr, nullptr, nullptr}, LANG_ENGLISH_US},
    {"all empty", {"", "", "", ""}, LANG_ENGLISH_US},
    {"LANG Hebrew", {nullptr, nullptr, nullptr, "he_IL.UTF-8"}, LANG_HEBREW_IL},
    {"LANG English", {nullptr, nullptr, nullptr, "en_US.UTF-8"}, LANG_ENGLISH_US},
    {"LANG another language", {nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, LANG_ENGLISH_US},
    {"LANG the old code for Hebrew", {nullptr, nullptr, nullptr, "iw_IL"}, LANG_HEBREW_IL},
    {"LANG bare language", {nullptr, nullptr, nullptr, "he"}, LANG_HEBREW_IL},
    {"LANG C", {nullptr, nullptr, nullptr, "C"}, LANG_ENGLISH_US},
    {"LC_ALL Hebrew over LANG English", {nullptr, "he_IL.UTF-8", nullptr, "en_US.UTF-8"},
     LANG_HEBREW_IL},
    {"LC_ALL English over LANG Hebrew", {nullptr, "en_US.UTF-8", nullptr, "he_IL.UTF-8"},
     LANG_ENGLISH_US},
    {"LC_MESSAGES Hebrew over LANG English", {nullptr, nullptr, "he_IL.UTF-8", "en_US.UTF-8"},
     LANG_HEBREW_IL},
    {"LC_ALL over LC_MESSAGES", {nullptr, "en_GB.UTF-8", "he_IL.UTF-8", nullptr}, LANG_ENGLISH_US},
    {"LANGUAGE he:en over LANG English", {"he:en", nullptr, nullptr, "en_US.UTF-8"},
     LANG_HEBREW_IL},
    {"LANGUAGE en:he over LANG Hebrew", {"en:he", nullptr, nullptr, "he_IL.UTF-8"},
     LANG_ENGLISH_US},
    {"LANGUAGE skips languages the reader lacks", {"fr:he_IL:en", nullptr, nullptr, "en_US.UTF-8"},
     LANG_HEBREW_IL},
    {"LANGUAGE without English or Hebrew", {"fr:de", nullptr, nullptr, "he_IL.UTF-8"},
     LANG_ENGLISH_US},
    {"LANGUAGE empty entries", {"::he", nullptr, nullptr, "en_US.UTF-8"}, LANG_HEBREW_IL},
    {"LANGUAGE ignored without a locale", {"he:en", nullptr, nullptr, nullptr}, LANG_ENGLISH_US},
    {"LANGUAGE ignored in the C locale", {"he:en", "C", nullptr, "he_IL.UTF-8"}, LANG_ENGLISH_US},
    {"LANGUAGE ignored in C.UTF-8", {"he", nullptr, nullptr, "C.UTF-8"}, LANG_ENGLISH_US},
    {"LANGUAGE ignored in POSIX", {"he", nullptr, "POSIX", nullptr}, LANG_ENGLISH_US},
};

TEST(ChooseUILanguage, FromTheEnvironment) {
  // EXPECT, not ASSERT, so every failing row is reported, each under its name.
  for (const LanguageCase& c : kCases)
    EXPECT_EQ(ChooseUILanguage(c.environment), c.expected) << c.name;
}
}  // namespace
