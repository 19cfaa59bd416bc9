#pragma once
// Counts written in the interface language, for the catalog's own counters
// as for every feature. The locale name is the catalog's (ar, de, en, es, fr
// or pt).

#include <QString>

namespace tavro {

/// The number with the locale's grouping: 12,345 in English, 12.345 in German.
QString formatCount(qint64 value, const QString& localeName);

/// A length counter, "1,234 / 4,000": its figures are Latin in every
/// language, so the fraction reads count first, left to right, also inside
/// right-to-left text (a leading left-to-right mark keeps it one run).
QString formatCounter(qint64 count, qint64 max, const QString& localeName);

}  // namespace tavro
