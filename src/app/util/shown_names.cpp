/*
 * Rewrites hidden controls as visible text, with one test, `isHiddenControl`, deciding for names
 * and long texts alike. A text without such characters is returned as it is, with no copy built
 * character by character.
 */
#include "util/shown_names.h"

#include <algorithm>

namespace tavro {

bool isHiddenControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

namespace {

void shownAppendVisible(QString& shown, char16_t u) {
  if (u < 0x20)
    shown += QChar(char16_t(0x2400 + u));
  else if (u == 0x7F)
    shown += QChar(char16_t(0x2421));
  else
    shown += QStringLiteral("\\u") + QStringLiteral("%1").arg(int(u), 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString shownName(const QString& name) {
  const auto hidden = [](QChar c) { return isHiddenControl(c.unicode()); };
  if (std::none_of(name.begin(), name.end(), hidden)) return name;
  QString shown;
  shown.reserve(name.size() + 8);
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    if (isHiddenControl(u))
      shownAppendVisible(shown, u);
    else
      shown += c;
  }
  return shown;
}

QString isolatedName(const QString& name) {
  if (name.isEmpty()) return name;
  // Bounded before escaping, so no escape is cut in half, though the result may exceed the bound.
  // The isolate goes on last: `shownName` would escape it, as it does one inside the name that
  // could end the isolation early.
  return QChar(char16_t(0x2068)) + shownName(boundedText(name, kShownNameChars)) + QChar(char16_t(0x2069));
}

QString shownText(const QString& text, qsizetype maxChars) {
  const QString bounded = boundedText(text, maxChars);
  const auto hidden = [](QChar c) { return c != u'\n' && c != u'\t' && isHiddenControl(c.unicode()); };
  if (std::none_of(bounded.begin(), bounded.end(), hidden)) return bounded;
  QString shown;
  shown.reserve(bounded.size() + 8);
  for (qsizetype i = 0; i < bounded.size(); ++i) {
    const char16_t u = bounded.at(i).unicode();
    // Only a carriage return directly before a line break is dropped; a lone one is shown as
    // U+240D.
    if (u == u'\r' && i + 1 < bounded.size() && bounded.at(i + 1) == u'\n') continue;
    if (u != u'\n' && u != u'\t' && isHiddenControl(u))
      shownAppendVisible(shown, u);
    else
      shown += QChar(u);
  }
  return shown;
}

}  // namespace tavro

#include "moc_shown_names.cpp"
