/*
 * Loads the bundled font files once and keeps one process-wide list of fonts in use, guarded by a
 * mutex and handed out as a copy.
 */
#include "theme/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QMutex>

namespace tavro {

namespace {

constexpr qsizetype kMaxFontsInUse = 64;

QMutex gFontsMutex;
QList<QFont> gFontsInUse;

}  // namespace

int registerTavroFonts() {
  // -1 means not tried yet; 0 is a finished attempt that loaded nothing and is not repeated.
  static int loaded = -1;
  if (loaded >= 0) return loaded;
  loaded = 0;
  const QDir dir(QStringLiteral(":/qt/qml/Tavro/Core/assets/fonts"));
  for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0) ++loaded;
  }
  return loaded;
}

void noteFontInUse(const QFont& font) {
  // Letter spacing changes neither the face nor its glyphs.
  QFont face = font;
  face.setLetterSpacing(QFont::PercentageSpacing, 100);
  const QMutexLocker lock(&gFontsMutex);
  // Tested under the same lock as the append, so two threads cannot both add one font.
  if (gFontsInUse.size() >= kMaxFontsInUse || gFontsInUse.contains(face)) return;
  gFontsInUse.append(face);
}

QList<QFont> fontsInUse() {
  const QMutexLocker lock(&gFontsMutex);
  return gFontsInUse;
}

}  // namespace tavro
