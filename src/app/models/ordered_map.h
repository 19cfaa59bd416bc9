#pragma once
// A small map that remembers the order in which keys were first inserted:
// setting a present key keeps its place, a removed key that comes back goes
// to the end.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace tavro {

template <typename V>
class OrderedMap {
 public:
  qsizetype size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  bool contains(const QString& key) const { return index_.contains(key); }

  const V* find(const QString& key) const {
    const auto it = index_.constFind(key);
    return it == index_.cend() ? nullptr : &entries_.at(*it).second;
  }

  void set(const QString& key, V value) {
    const auto it = index_.constFind(key);
    if (it != index_.cend()) {
      entries_[*it].second = std::move(value);
      return;
    }
    index_.insert(key, entries_.size());
    entries_.append({key, std::move(value)});
  }

  /// The removed value, or nothing when the key was absent.
  std::optional<V> take(const QString& key) {
    const auto it = index_.constFind(key);
    if (it == index_.cend()) return std::nullopt;
    const qsizetype at = *it;
    index_.erase(it);
    V value = std::move(entries_[at].second);
    entries_.removeAt(at);
    for (qsizetype i = at; i < entries_.size(); ++i) index_[entries_.at(i).first] = i;
    return value;
  }

  QList<V> values() const {
    QList<V> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.append(entry.second);
    return out;
  }

  const QList<std::pair<QString, V>>& entries() const { return entries_; }

 private:
  QList<std::pair<QString, V>> entries_;
  QHash<QString, qsizetype> index_;
};

}  // namespace tavro
