#pragma once
// List helpers shared by the records. Every operation returns a new list and
// leaves its argument as it was; Qt lists are implicitly shared, so returning
// the argument unchanged costs nothing.

#include <QList>
#include <QString>
#include <initializer_list>

#include "models/json.h"

namespace tavro {

/// Reads a JSON list entry by entry, keeping the entries that `keep` accepts;
/// a value that is not a list gives an empty list.
template <typename T, typename Read, typename Keep>
QList<T> listFrom(const Json& value, Read read, Keep keep) {
  QList<T> out;
  if (!value.is_array()) return out;
  out.reserve(qsizetype(value.size()));
  for (const auto& entry : value) {
    T item = read(entry);
    if (keep(item)) out.append(std::move(item));
  }
  return out;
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
