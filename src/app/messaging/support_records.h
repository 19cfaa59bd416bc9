#pragma once
// Conversations with the support team ("/api/support/tickets"): a ticket,
// its messages and their attachments.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/enum_keys.h"
#include "models/json.h"

namespace tavro {

/// The most tickets of the list and messages of a thread the page shows; a
/// list is read up to one more, which tells the page that it was cut.
inline constexpr qsizetype kMaxSupportEntries = 2000;
/// The most attachment names shown under one message (read likewise).
inline constexpr qsizetype kMaxSupportAttachments = 20;

enum class SupportStatus { open, waiting, closed };

template <>
struct EnumKeys<SupportStatus> {
  static constexpr std::array<std::pair<SupportStatus, std::string_view>, 3> table{
      {{SupportStatus::open, "open"}, {SupportStatus::waiting, "waiting"}, {SupportStatus::closed, "closed"}}};
};

class SupportAttachment {
 public:
  struct Data {
    QString name;
    bool operator==(const Data&) const = default;
  };
  SupportAttachment() = default;
  explicit SupportAttachment(Data data) : d_(std::move(data)) {}
  static SupportAttachment fromJson(const Json& value);
  const QString& name() const { return d_.name; }
  bool operator==(const SupportAttachment&) const = default;

 private:
  Data d_;
};

class SupportMessage {
 public:
  struct Data {
    qint64 id = 0;
    QString author = QStringLiteral("user");
    QString body;
    std::optional<QDateTime> createdAt;
    QList<SupportAttachment> attachments;
    bool operator==(const Data&) const = default;
  };
  SupportMessage() = default;
  explicit SupportMessage(Data data) : d_(std::move(data)) {}
  static SupportMessage fromJson(const Json& value);

  qint64 id() const { return d_.id; }
  const QString& author() const { return d_.author; }
  const QString& body() const { return d_.body; }
  const std::optional<QDateTime>& createdAt() const { return d_.createdAt; }
  const QList<SupportAttachment>& attachments() const { return d_.attachments; }
  bool fromSupport() const { return d_.author == QLatin1String("support"); }
  bool operator==(const SupportMessage&) const = default;

 private:
  Data d_;
};

class SupportTicket {
 public:
  struct Data {
    qint64 number = 0;
    QString subject;
    SupportStatus status = SupportStatus::open;
    bool unread = false;
    std::optional<QDateTime> lastActivityAt;
    QList<SupportMessage> messages;
    bool operator==(const Data&) const = default;
  };
  SupportTicket() = default;
  explicit SupportTicket(Data data) : d_(std::move(data)) {}
  static SupportTicket fromJson(const Json& value);
  /// A bare list or one under "data"; anything else is empty.
  static QList<SupportTicket> listFromJson(const Json& value);

  qint64 number() const { return d_.number; }
  const QString& subject() const { return d_.subject; }
  SupportStatus status() const { return d_.status; }
  bool unread() const { return d_.unread; }
  const std::optional<QDateTime>& lastActivityAt() const { return d_.lastActivityAt; }
  const QList<SupportMessage>& messages() const { return d_.messages; }
  bool operator==(const SupportTicket&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
