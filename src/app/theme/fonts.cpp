#include "theme/fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace tavro {

int registerTavroFonts() {
  static int loaded = -1;
  if (loaded >= 0) return loaded;
  loaded = 0;
  const QDir dir(QStringLiteral(":/qt/qml/Tavro/Core/assets/fonts"));
  for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0) ++loaded;
  }
  return loaded;
}

}  // namespace tavro
