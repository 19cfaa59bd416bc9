#pragma once
// What the assistant remembers about the person, and the memory changes a
// reply announces.

#include <QDateTime>
#include <QString>
#include <optional>

#include "models/json.h"

namespace tavro {

class Memory {
 public:
  struct Data {
    QString id;
    QString content;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    bool operator==(const Data&) const = default;
  };
  struct Changes {
    std::optional<QString> content;
  };
  Memory() = default;
  explicit Memory(Data data) : d_(std::move(data)) {}
  static Memory fromJson(const Json& value);
  /// The dates stay as they are.
  Memory copyWith(const Changes& changes) const;

  const QString& id() const { return d_.id; }
  const QString& content() const { return d_.content; }
  const std::optional<QDateTime>& createdAt() const { return d_.createdAt; }
  const std::optional<QDateTime>& updatedAt() const { return d_.updatedAt; }

  bool operator==(const Memory&) const = default;

 private:
  Data d_;
};

/// A memory change announced during a reply.
class MemoryUpdate {
 public:
  struct Data {
    QString action = QStringLiteral("save");
    std::optional<QString> content;
    bool operator==(const Data&) const = default;
  };
  MemoryUpdate() = default;
  explicit MemoryUpdate(Data data) : d_(std::move(data)) {}
  static MemoryUpdate fromJson(const Json& value);

  const QString& action() const { return d_.action; }
  const std::optional<QString>& content() const { return d_.content; }

  bool operator==(const MemoryUpdate&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
