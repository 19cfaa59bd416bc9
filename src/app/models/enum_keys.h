#pragma once
// Text keys of the wire enumerations. Each enumeration specialises `EnumKeys`
// with a `table` of its values, in declaration order, and their keys; the key
// is not always the value's name. Enumerators keep the wire names, with a
// trailing underscore where the name is a C++ keyword (`auto_`, `delete_`).

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "models/json.h"

namespace tavro {

template <typename E>
struct EnumKeys;

/// The first value whose key equals `key` exactly (case-sensitive, no trimming).
template <typename E>
std::optional<E> fromKey(std::string_view key) {
  for (const auto& [value, k] : EnumKeys<E>::table) {
    if (k == key) return value;
  }
  return std::nullopt;
}

/// As above for a JSON value: only a text can match.
template <typename E>
std::optional<E> fromKey(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return fromKey<E>(std::string_view(value.get_ref<const std::string&>()));
}

template <typename E>
std::optional<E> fromKey(const QString& key) {
  const std::string text = key.toStdString();
  return fromKey<E>(std::string_view(text));
}

template <typename E>
std::string_view keyView(E value) {
  for (const auto& [v, k] : EnumKeys<E>::table) {
    if (v == value) return k;
  }
  return {};
}

/// The wire key of a value.
template <typename E>
QString keyOf(E value) {
  const std::string_view k = keyView(value);
  return QString::fromUtf8(k.data(), qsizetype(k.size()));
}

template <typename E>
Json keyJson(E value) {
  return Json(std::string(keyView(value)));
}

}  // namespace tavro
