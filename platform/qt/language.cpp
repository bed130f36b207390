// The interface language of the run and what it asks of the toolkit:
// the layout direction and the toolkit's own translations.
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>
#include <optional>

#include "platform/language.h"
#include "platform/qt/language_internal.h"

namespace {
std::optional<LANGID> chosen;

LANGID FromEnvironment() {
  return ChooseUILanguage(LanguageEnvironment{std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                              std::getenv("LC_MESSAGES"), std::getenv("LANG")});
}

// The toolkit's words (standard buttons, context menus) in Hebrew, from its
// translations installed with the system; English when they are missing.
void UseToolkitTranslations(bool hebrew) {
  static QTranslator* translator = nullptr;
  if (translator != nullptr) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
  }
  if (!hebrew) return;
  auto* loaded = new QTranslator;
  if (!loaded->load(QStringLiteral("qtbase_he"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return;
  }
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
}
}  // namespace

LANGID GetUserDefaultUILanguage() {
  if (!chosen) chosen = FromEnvironment();
  return *chosen;
}

LANGID SetThreadUILanguage(LANGID language) {
  chosen = language;
  if (QCoreApplication::instance() != nullptr) ApplyUILanguageToToolkit();
  return language;
}

bool RightToLeftInterface() { return GetUserDefaultUILanguage() == LANG_HEBREW_IL; }

void ApplyUILanguageToToolkit() {
  const bool hebrew = RightToLeftInterface();
  QGuiApplication::setLayoutDirection(hebrew ? Qt::RightToLeft : Qt::LeftToRight);
  UseToolkitTranslations(hebrew);
}
