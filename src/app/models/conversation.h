#pragma once
// Conversation summaries as the sidebar lists them.

#include <QDateTime>
#include <QString>
#include <optional>

#include "models/json.h"

namespace tavro {

class Conversation {
 public:
  struct Data {
    QString id;
    QString title = QStringLiteral("Nouvelle conversation");
    std::optional<QDateTime> updatedAt;
    bool starred = false;
    /// A short extract of the text, shown in search results.
    std::optional<QString> snippet;
    std::optional<QString> projectId;
    bool unread = false;
    /// Set when a scheduled task wrote the conversation.
    std::optional<QString> automationId;
    /// The messaging channel it came from ("telegram", "messenger", ...).
    std::optional<QString> channel;
    bool operator==(const Data&) const = default;
  };
  struct Changes {
    std::optional<QString> projectId;
    std::optional<bool> starred;
    std::optional<QString> title;
    std::optional<bool> unread;
    std::optional<QDateTime> updatedAt;
  };
  Conversation() = default;
  explicit Conversation(Data data) : d_(std::move(data)) {}
  static Conversation fromJson(const Json& value);
  /// An omitted change keeps the field, so nothing can be cleared.
  Conversation copyWith(const Changes& changes) const;

  const QString& id() const { return d_.id; }
  const QString& title() const { return d_.title; }
  const std::optional<QDateTime>& updatedAt() const { return d_.updatedAt; }
  bool starred() const { return d_.starred; }
  const std::optional<QString>& snippet() const { return d_.snippet; }
  const std::optional<QString>& projectId() const { return d_.projectId; }
  bool unread() const { return d_.unread; }
  const std::optional<QString>& automationId() const { return d_.automationId; }
  const std::optional<QString>& channel() const { return d_.channel; }

  bool operator==(const Conversation&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
