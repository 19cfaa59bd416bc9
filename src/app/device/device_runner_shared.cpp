/*
 * Handles the tools that need nothing from a particular runner. runSharedDeviceTool() gives a
 * result for the names it knows and nothing for the rest, which tells the runner to go on looking.
 * A prepared message has up to three routes, tried in order: a mail draft, a text-message draft,
 * then the share facility. A route that does not apply or fails to open leads to the next, and an
 * error is returned only after the last.
 */
#include "device/device_runner_shared.h"

#include <QUrl>
#include <exception>
#include <utility>

#include "util/links.h"
#include "util/logging.h"

namespace tavro {

// The default reports a status instead of throwing, which runPreparedMessage() answers with its
// own error text.
DeviceShareFacility deviceShareFacility = [](QString, QString) -> QCoro::Task<QString> {
  co_return QStringLiteral("unavailable");
};

namespace {

// A draft address: the recipient as path, query values percent-encoded,
// empty values left out.
QUrl draftAddress(const QString& scheme, const QString& recipient, const QList<std::pair<QString, QString>>& query) {
  // "@" and "+" stay readable in the recipient; in query values they are encoded. Scheme sms,
  // recipient "+33 1" and body "a&b" give sms:+33%201?body=a%26b, so the "&" cannot start a new
  // parameter. Parameter names are inserted as they are and must already be valid.
  QString text = scheme + u':' + QString::fromLatin1(QUrl::toPercentEncoding(recipient, "@+"));
  QStringList items;
  for (const auto& [name, value] : query) {
    if (!value.isEmpty()) items.append(name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value)));
  }
  if (!items.isEmpty()) text += u'?' + items.join(u'&');
  return QUrl(text, QUrl::StrictMode);
}

// The input of send_prepared_message.
struct PreparedMessage {
  QString channel;  // in small letters
  std::optional<QString> recipient;
  QString subject;
  QString body;

  static PreparedMessage read(const Json& input) {
    // Lower case here lets the channel tests below compare with small letters only.
    return {deviceInputText(input, {"channel", "app", "type"}).value_or(QString()).toLower(),
            deviceInputText(input, {"to", "recipient", "email", "phone", "number"}),
            deviceInputText(input, "subject").value_or(QString()),
            deviceInputText(input, {"body", "text", "message"}).value_or(QString())};
  }

  std::optional<QUrl> mailAddress() const {
    // An "@" in the recipient is enough, whatever the channel says. With a mail channel the
    // recipient may be missing; the draft then opens without one.
    if (!channel.contains(QLatin1String("mail")) && !(recipient && recipient->contains(u'@'))) return std::nullopt;
    return draftAddress(QStringLiteral("mailto"), recipient.value_or(QString()),
                        {{QStringLiteral("subject"), subject}, {QStringLiteral("body"), body}});
  }

  std::optional<QUrl> textAddress() const {
    const bool textChannel = channel.contains(QLatin1String("sms")) || channel.contains(QLatin1String("text")) ||
                             channel.contains(QLatin1String("message"));
    // Unlike mail, a text draft needs a recipient; without one the message goes on to the share
    // facility.
    if (!textChannel || !recipient) return std::nullopt;
    return draftAddress(QStringLiteral("sms"), *recipient, {{QStringLiteral("body"), body}});
  }
};

// Turns every exception of the opener into false, so the caller can try its next route. An opener
// that itself answers false looks the same to the caller, but only an exception is logged.
QCoro::Task<bool> launch(QUrl address) {
  QString failure;
  try {
    co_return co_await urlOpener(address);
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failure = QStringLiteral("erreur inconnue");
  }
  qCDebug(lcDevice).noquote() << QStringLiteral("send_prepared_message : ouverture impossible (") +
                                     address.toString(QUrl::FullyEncoded) + QStringLiteral(") : ") + failure;
  co_return false;
}

}  // namespace

std::optional<QString> deviceInputText(const Json& input, std::string_view key) {
  return asStringOrNull(field(input, key));
}

std::optional<QString> deviceInputText(const Json& input, std::initializer_list<std::string_view> keys) {
  // The order of the keys is their priority: an input with both "body" and "text" uses "body".
  for (std::string_view key : keys) {
    if (auto text = deviceInputText(input, key)) return text;
  }
  return std::nullopt;
}

DeviceToolResult deviceNotImplemented(const QString& tool) {
  return DeviceToolResult::ofError(QStringLiteral("Outil « ") + tool +
                                   QStringLiteral(" » pas encore disponible sur cet appareil (implémentation "
                                                  "native à brancher)."));
}

QCoro::Task<std::optional<DeviceToolResult>> runSharedDeviceTool(QString tool, Json input) {
  if (tool == QLatin1String("send_prepared_message")) co_return co_await runPreparedMessage(std::move(input));
  // Recognised by name so that they end here with the not-implemented result, instead of passing
  // through the runner's own branches.
  static const QStringList notImplemented{
      QStringLiteral("create_calendar_event"), QStringLiteral("create_reminder"), QStringLiteral("read_calendar"),
      QStringLiteral("read_contacts"),         QStringLiteral("read_location"),   QStringLiteral("list_photos")};
  if (notImplemented.contains(tool)) co_return deviceNotImplemented(tool);
  // Not an error: the runner still has its own tools to compare.
  co_return std::nullopt;
}

QCoro::Task<DeviceToolResult> runPreparedMessage(Json input) {
  const PreparedMessage message = PreparedMessage::read(input);
  if (const auto address = message.mailAddress()) {
    if (co_await launch(*address))
      co_return DeviceToolResult::ofOutput(QStringLiteral(
          "Brouillon de courriel préparé et ouvert dans l'app de messagerie de la personne ; rien n'est envoyé sans "
          "elle."));
  }
  // Also reached after a failed mail draft: channel "sms" with an "@" in the recipient tries mail
  // first, then this.
  if (const auto address = message.textAddress()) {
    if (co_await launch(*address))
      co_return DeviceToolResult::ofOutput(QStringLiteral(
          "Message préparé et ouvert dans l'app de messages de la personne ; rien n'est envoyé sans elle."));
  }

  const QString body = message.body;
  const QString subject = message.subject;
  QString failure;
  // Drafts may open with an empty body, but there is nothing to share without text, so the
  // facility is not called.
  if (body.isEmpty()) {
    failure = QStringLiteral("texte vide");
  } else {
    // Stays empty when sharing throws, which separates a failure from any reported status.
    std::optional<QString> status;
    try {
      status = co_await deviceShareFacility(body, subject);
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    } catch (...) {
      failure = QStringLiteral("erreur inconnue");
    }
    if (status == QLatin1String("unavailable"))
      co_return DeviceToolResult::ofError(QStringLiteral("Aucune app de partage disponible sur cet appareil."));
    // Every status other than "unavailable", even an empty one, counts as offered to the person.
    if (status)
      co_return DeviceToolResult::ofOutput(QStringLiteral(
          "Message préparé et proposé au partage ; la personne choisit l'app et l'envoie elle-même."));
  }
  qCDebug(lcDevice).noquote() << QStringLiteral("send_prepared_message : partage impossible : ") + failure;
  co_return DeviceToolResult::ofError(QStringLiteral("Impossible de préparer le message sur cet appareil."));
}

}  // namespace tavro
