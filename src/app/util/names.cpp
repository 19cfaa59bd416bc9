/*
 * Compares a name with the part of the e-mail address before "@", first as a whole and then with
 * separators removed. An empty name, or one containing "@", matches without looking at the
 * address.
 */
#include "util/names.h"

namespace tavro {

namespace {

QString withoutSeparators(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('+') || c == QLatin1Char('-'))
      continue;
    out.append(c);
  }
  return out;
}

bool hasSpace(const QString& text) {
  for (const QChar c : text)
    if (c.isSpace()) return true;
  return false;
}

bool hasDigit(const QString& text) {
  for (const QChar c : text)
    if (c.isDigit()) return true;
  return false;
}

}  // namespace

bool looksLikeEmailName(const QString& rawName, const std::optional<QString>& email) {
  const QString name = rawName.trimmed().toLower();
  if (name.isEmpty()) return true;
  if (name.contains(QLatin1Char('@'))) return true;

  QString local;
  if (email) {
    const qsizetype at = email->indexOf(QLatin1Char('@'));
    if (at > 0) local = email->left(at);
  }
  local = local.trimmed().toLower();
  if (local.isEmpty()) return false;

  const qsizetype plus = local.indexOf(QLatin1Char('+'));
  // A tag is cut off: for "jane+shop" both "jane+shop" and "jane" match.
  const QString base = plus > 0 ? local.left(plus) : local;
  if (name == local || name == base) return true;

  // A name without digit, "_" or "+" goes on only if it has a dot and no space, so "Jane" stays a
  // real name for jane.doe.
  if (!hasDigit(name) && !name.contains(QLatin1Char('_')) && !name.contains(QLatin1Char('+'))) {
    if (!name.contains(QLatin1Char('.')) || hasSpace(name)) return false;
  }
  const QString nameLeft = withoutSeparators(name);
  // Too short a prefix would match by chance: "j.d" leaves "jd" and is not counted.
  if (nameLeft.size() < 3) return false;
  return withoutSeparators(local).startsWith(nameLeft);
}

}  // namespace tavro
