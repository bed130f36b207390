// The language of the reader's interface: English or Hebrew, chosen once
// at start from the desktop's settings. Resources are looked up in it (see
// resources.h), and with Hebrew the layer lays everything out right to left
// (menus, bars, dialogs, message boxes, the scroll bar's side); what windows
// draw themselves is not mirrored.
#pragma once

#include "platform/types.h"

using LANGID = WORD;

// Language ids as resources are tagged with them; 0 is neutral (images,
// the book, anything without words).
inline constexpr LANGID LANG_NEUTRAL = 0x0000;
inline constexpr LANGID LANG_ENGLISH_US = 0x0409;
inline constexpr LANGID LANG_HEBREW_IL = 0x040D;

// The language settings of the environment, as gettext reads them; NULL or
// "" where unset.
struct LanguageEnvironment {
  const char* language;    // LANGUAGE: a colon list of languages
  const char* lcAll;       // LC_ALL
  const char* lcMessages;  // LC_MESSAGES
  const char* lang;        // LANG
};

// The interface language for these settings. The locale for messages is the
// first set of LC_ALL, LC_MESSAGES, LANG; when it is unset, C or POSIX,
// English (LANGUAGE is then ignored, as gettext does). Otherwise, when
// LANGUAGE is set, its first entry that names English or Hebrew decides, and
// English when none does (the languages before it are ones the reader does
// not speak, as gettext skips languages without a translation); without
// LANGUAGE, the locale's own language. Hebrew ("he", "he_IL", "he_IL.UTF-8",
// the old "iw") gives LANG_HEBREW_IL, anything else LANG_ENGLISH_US.
LANGID ChooseUILanguage(const LanguageEnvironment& environment);

// The language of this run: chosen from the process's environment at the
// first call, or the one set last by SetThreadUILanguage.
LANGID GetUserDefaultUILanguage();
// Makes `language` the interface language from now on (tests; the program
// keeps the environment's choice) and lays out the toolkit's windows in its
// direction. Returns `language`.
LANGID SetThreadUILanguage(LANGID language);
