/*
 * Asks fontconfig which installed family the application's general font family resolves to, after
 * fontconfig's substitutions. When that family differs, ignoring case, it becomes the
 * application's font. The pattern and the match are freed whenever they were made.
 */
#include "platform/qt/general_font.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFont>

void UseInstalledGeneralFamily() {
  QFont general = QApplication::font();
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return;
  const QByteArray family = general.family().toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  // Substitution has to come before FcFontMatch, so that aliases and defaults are filled in first.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* installed = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &installed) == FcResultMatch) {
    // A desktop that names an installed family keeps its font as it is.
    const QString matched = QString::fromUtf8(reinterpret_cast<const char*>(installed));
    if (matched.compare(general.family(), Qt::CaseInsensitive) != 0) {
      general.setFamily(matched);
      QApplication::setFont(general);
    }
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
}
