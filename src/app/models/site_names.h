#pragma once
// The rules that turn a title into a site name and tell a valid one.

#include <QRegularExpression>
#include <QString>

namespace tavro {

/// Lower-case ASCII letters and digits with single dashes, at most 40
/// characters. While `typing`, a trailing dash stays so the next word can follow.
QString normalizeSiteName(const QString& text, bool typing = false);

/// 3 to 40 characters of a-z, 0-9 and inner single dashes.
bool isValidSiteName(const QString& name);

/// Where a creation's title stops being a name: " - ", "|", "·", "—", "–"
/// (with optional blanks around) or ": ".
const QRegularExpression& titleSeparators();

}  // namespace tavro
