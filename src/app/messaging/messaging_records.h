/*
 * Plain value records: each wraps a Data aggregate that is filled once, through the constructor or
 * fromJson(), and afterwards read through getters, with no setters. A MessagingOverview holds the
 * channel states, and a channel state holds an account only when one is linked. MessagingLink
 * stands apart from that tree. Equality is defaulted at both levels, so two records are equal
 * exactly when all their fields are.
 */
#pragma once
// The messaging channels of the account (read from "/api/messaging") and the
// one-time pairing link handed out for one of them.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/json.h"

namespace tavro {

// The three fields are optional on their own, so a linked account may lack a label, a last message
// or a conversation, and readers must test each before using it.
class MessagingAccount {
 public:
  struct Data {
    std::optional<QString> label;
    std::optional<QDateTime> lastMessageAt;
    std::optional<QString> conversationId;
    bool operator==(const Data&) const = default;
  };
  MessagingAccount() = default;
  explicit MessagingAccount(Data data) : d_(std::move(data)) {}
  static MessagingAccount fromJson(const Json& value);

  const std::optional<QString>& label() const { return d_.label; }
  const std::optional<QDateTime>& lastMessageAt() const { return d_.lastMessageAt; }
  const std::optional<QString>& conversationId() const { return d_.conversationId; }
  bool operator==(const MessagingAccount&) const = default;

 private:
  Data d_;
};

class MessagingChannelState {
 public:
  struct Data {
    // The key that requests and lookups use; `name` is the wording shown to the person.
    QString channel;
    QString name;
    std::optional<MessagingAccount> account;
    bool operator==(const Data&) const = default;
  };
  MessagingChannelState() = default;
  explicit MessagingChannelState(Data data) : d_(std::move(data)) {}
  static MessagingChannelState fromJson(const Json& value);
  /// The channel keys the program knows.
  static const QStringList& knownChannels();

  const QString& channel() const { return d_.channel; }
  const QString& name() const { return d_.name; }
  const std::optional<MessagingAccount>& account() const { return d_.account; }
  // Presence of the account is the whole test: an account whose fields are all empty still counts
  // as linked.
  bool linked() const { return d_.account.has_value(); }
  bool operator==(const MessagingChannelState&) const = default;

 private:
  Data d_;
};

class MessagingOverview {
 public:
  static constexpr int kDefaultLinkMinutes = 10;
  struct Data {
    QList<MessagingChannelState> channels;
    // Stays at 10 unless the Data given to the constructor says otherwise; the section controller
    // puts it into the waiting text.
    int linkMinutes = kDefaultLinkMinutes;
    bool operator==(const Data&) const = default;
  };
  MessagingOverview() = default;
  explicit MessagingOverview(Data data) : d_(std::move(data)) {}
  /// Only the known channels, in the service's order.
  static MessagingOverview fromJson(const Json& value);

  const QList<MessagingChannelState>& channels() const { return d_.channels; }
  int linkMinutes() const { return d_.linkMinutes; }
  bool operator==(const MessagingOverview&) const = default;

 private:
  Data d_;
};

class MessagingLink {
 public:
  struct Data {
    QString url;
    // Without a moment here the section controller cannot expire the link, which then stays
    // pending until its channel is seen linked.
    std::optional<QDateTime> expiresAt;
    bool operator==(const Data&) const = default;
  };
  MessagingLink() = default;
  explicit MessagingLink(Data data) : d_(std::move(data)) {}
  static MessagingLink fromJson(const Json& value);
  /// https on one of the messaging services' own link hosts (either channel).
  static bool isMessagingUrl(const QString& address);
  /// The link hosts accepted by `isMessagingUrl`.
  static const QStringList& linkHosts();

  const QString& url() const { return d_.url; }
  const std::optional<QDateTime>& expiresAt() const { return d_.expiresAt; }
  bool operator==(const MessagingLink&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
