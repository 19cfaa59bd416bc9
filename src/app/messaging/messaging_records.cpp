/*
 * Reads the messaging answers from JSON into records. The file-local helpers give nothing for a
 * value of the wrong type instead of failing, and the records are built from the inside out: the
 * overview reads its channel states, and each state reads its account. Parsing a link does not
 * check its address; isMessagingUrl does that as a separate step, which the caller has to take.
 */
#include "messaging/messaging_records.h"

#include <QUrl>
#include <cmath>

namespace tavro {

namespace {

std::optional<QString> messagingText(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  QString text = fromStd(value.get<std::string>());
  // An empty text counts as absent, so a label or conversation id that is present is never empty.
  if (text.isEmpty()) return std::nullopt;
  return text;
}

std::optional<QDateTime> messagingDate(const Json& value) {
  // The type is tested first because get throws when the value is not a string.
  if (!value.is_string()) return std::nullopt;
  return parseIsoDate(fromStd(value.get<std::string>()));
}

// A whole number, a number rounded or a numeric text; anything else nothing.
std::optional<int> messagingMinutes(const Json& value) {
  if (value.is_number_integer()) return int(value.get<qint64>());
  if (value.is_number()) {
    const double v = value.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    // Halves round away from zero, so 9.5 becomes 10 and 9.4 becomes 9.
    return int(std::lround(v));
  }
  if (value.is_string()) {
    bool ok = false;
    const double v = fromStd(value.get<std::string>()).trimmed().toDouble(&ok);
    if (ok && std::isfinite(v)) return int(std::lround(v));
  }
  return std::nullopt;
}

}  // namespace

MessagingAccount MessagingAccount::fromJson(const Json& value) {
  return MessagingAccount({.label = messagingText(field(value, "label")),
                           .lastMessageAt = messagingDate(field(value, "last_message_at")),
                           .conversationId = messagingText(field(value, "conversation_id"))});
}

const QStringList& MessagingChannelState::knownChannels() {
  static const QStringList keys{QStringLiteral("telegram"), QStringLiteral("messenger")};
  return keys;
}

MessagingChannelState MessagingChannelState::fromJson(const Json& value) {
  const Json& key = field(value, "channel");
  // A key that is neither null nor text is put into text form, so it can still be compared with
  // the known channels.
  const QString channel = key.is_null() ? QString() : key.is_string() ? fromStd(key.get<std::string>()) : textForm(key);
  QString name = asString(field(value, "name"));
  // Without a name from the service, the two known channels get their usual names and another one
  // shows its key.
  if (name.isEmpty()) {
    if (channel == QLatin1String("telegram"))
      name = QStringLiteral("Telegram");
    else if (channel == QLatin1String("messenger"))
      name = QStringLiteral("Messenger");
    else
      name = channel;
  }
  std::optional<MessagingAccount> account;
  // The account is read only for a linked channel, so a present account means linked, even when
  // all its fields are empty.
  if (strictFlag(field(value, "linked"))) account = MessagingAccount::fromJson(field(value, "account"));
  return MessagingChannelState({.channel = channel, .name = name, .account = std::move(account)});
}

MessagingOverview MessagingOverview::fromJson(const Json& value) {
  Data data;
  const Json& channels = field(value, "channels");
  // Anything but an array leaves the list of channels empty.
  if (channels.is_array())
    for (const Json& entry : channels) {
      MessagingChannelState state = MessagingChannelState::fromJson(entry);
      // Channels outside knownChannels are dropped and the rest keep the service's order. The key
      // is compared before the state is moved away.
      if (MessagingChannelState::knownChannels().contains(state.channel())) data.channels.append(std::move(state));
    }
  // A missing or unreadable number of minutes falls back to the default.
  data.linkMinutes = messagingMinutes(field(value, "link_minutes")).value_or(kDefaultLinkMinutes);
  return MessagingOverview(std::move(data));
}

MessagingLink MessagingLink::fromJson(const Json& value) {
  return MessagingLink({.url = asString(field(value, "url")), .expiresAt = messagingDate(field(value, "expires_at"))});
}

const QStringList& MessagingLink::linkHosts() {
  static const QStringList hosts{QStringLiteral("t.me"), QStringLiteral("m.me")};
  return hosts;
}

bool MessagingLink::isMessagingUrl(const QString& address) {
  // Strict mode makes a malformed address invalid instead of repairing it.
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https")) return false;
  // The whole host has to match an entry, so a subdomain of a listed host is turned down.
  return linkHosts().contains(url.host().toLower());
}

}  // namespace tavro
