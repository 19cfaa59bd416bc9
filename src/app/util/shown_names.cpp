#include "util/shown_names.h"

#include <algorithm>

namespace tavro {

bool isHiddenControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString shownName(const QString& name) {
  const auto hidden = [](QChar c) { return isHiddenControl(c.unicode()); };
  if (std::none_of(name.begin(), name.end(), hidden)) return name;
  QString shown;
  shown.reserve(name.size() + 8);
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    if (!isHiddenControl(u)) {
      shown += c;
    } else if (u < 0x20) {
      shown += QChar(char16_t(0x2400 + u));
    } else if (u == 0x7F) {
      shown += QChar(char16_t(0x2421));
    } else {
      shown += QStringLiteral("\\u") + QStringLiteral("%1").arg(int(u), 4, 16, QLatin1Char('0')).toUpper();
    }
  }
  return shown;
}

}  // namespace tavro
