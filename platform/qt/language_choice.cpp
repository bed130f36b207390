// The interface language chosen from the environment, as gettext chooses
// the language of messages.
#include <string_view>

#include "platform/language.h"

namespace {
// A null variable reads as an empty string, so an unset variable and one set to nothing are
// treated alike below.
std::string_view Setting(const char* value) { return value != nullptr ? value : ""; }

// "he_IL.UTF-8@euro" -> "he"
std::string_view LanguagePart(std::string_view locale) {
  // Cuts at the first of `_`, `.` or `@`; with none of them, find_first_of gives npos and the
  // whole string is kept, so "he" stays "he".
  return locale.substr(0, locale.find_first_of("_.@"));
}

bool IsHebrew(std::string_view locale) {
  const std::string_view language = LanguagePart(locale);
  return language == "he" || language == "iw";
}

bool IsEnglish(std::string_view locale) { return LanguagePart(locale) == "en"; }

// The locale that decides messages: LC_ALL, else LC_MESSAGES, else LANG.
std::string_view MessagesLocale(const LanguageEnvironment& environment) {
  // The first non-empty value wins, so an empty LC_ALL falls through to LC_MESSAGES and then to
  // LANG.
  for (const char* value : {environment.lcAll, environment.lcMessages, environment.lang})
    if (!Setting(value).empty()) return value;
  return {};
}

bool IsPlainC(std::string_view locale) {
  return locale.empty() || locale == "POSIX" || LanguagePart(locale) == "C";
}

LANGID LanguageOf(std::string_view locale) {
  return IsHebrew(locale) ? LANG_HEBREW_IL : LANG_ENGLISH_US;
}
}  // namespace

LANGID ChooseUILanguage(const LanguageEnvironment& environment) {
  const std::string_view locale = MessagesLocale(environment);
  // No messages locale, or a C or POSIX one, means English even when LANGUAGE lists Hebrew.
  if (IsPlainC(locale)) return LANG_ENGLISH_US;
  std::string_view list = Setting(environment.language);
  if (list.empty()) return LanguageOf(locale);
  // LANGUAGE is a colon-separated list, and the first Hebrew or English entry decides. For
  // example, "fr:he_IL:en" skips "fr" and gives Hebrew; empty entries from "::" match neither and
  // are skipped.
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (IsHebrew(entry) || IsEnglish(entry)) return LanguageOf(entry);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  // A list with neither language, such as "fr:de", gives English rather than falling back to the
  // locale.
  return LANG_ENGLISH_US;
}
