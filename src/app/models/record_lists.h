#pragma once
// List helpers shared by the records. Every operation returns a new list and
// leaves its argument as it was; Qt lists are implicitly shared, so returning
// the argument unchanged costs nothing.

#include <QList>
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <limits>

#include "models/json.h"

namespace tavro {

/// The most records kept from a list that the service sends for a screen
/// (members, memories, tasks, invoices, devices, support threads, connectors):
/// the entries after them are not read, and the screen says the list was cut.
inline constexpr qsizetype kMaxListEntries = 10'000;

/// Reads a JSON list entry by entry, keeping the entries that `keep` accepts;
/// a value that is not a list gives an empty list. Once `limit` records are
/// kept, the rest is not read and `cut`, when given, is set.
template <typename T, typename Read, typename Keep>
QList<T> listFrom(const Json& value, Read read, Keep keep,
                  qsizetype limit = std::numeric_limits<qsizetype>::max(), bool* cut = nullptr) {
  QList<T> out;
  if (cut) *cut = false;
  if (!value.is_array()) return out;
  out.reserve(std::min(qsizetype(value.size()), limit));
  for (const auto& entry : value) {
    if (out.size() >= limit) {
      if (cut) *cut = true;
      break;
    }
    T item = read(entry);
    if (keep(item)) out.append(std::move(item));
  }
  return out;
}

/// For list answers read with one record more than a screen shows, so that
/// it knows the list was cut: drops that record and says whether it was there.
template <typename T>
bool dropCutRecord(QList<T>& records) {
  if (records.size() <= kMaxListEntries) return false;
  records.resize(kMaxListEntries);
  return true;
}

/// The entry replaces the first one with the same id, in place; otherwise it
/// is appended.
template <typename T>
QList<T> withReplacedById(const QList<T>& list, const T& entry) {
  QList<T> out = list;
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (out.at(i).id() == entry.id()) {
      out[i] = entry;
      return out;
    }
  }
  out.append(entry);
  return out;
}

/// Whether the text equals one of the options.
inline bool isOneOf(QStringView text, std::initializer_list<const char*> options) {
  for (const char* option : options) {
    if (text == QLatin1String(option)) return true;
  }
  return false;
}

}  // namespace tavro
