/*
 * Turns the text of a delivered `tavro` link into at most one request. The host picks the kind,
 * the first path segment or a query item carries the value, and the clean functions normalise or
 * refuse it. handle() drops unreadable links, other schemes and the authCallback kind, brings the
 * window forward for the rest, then passes the value to the matching receiver. An invite or
 * conversation link whose value is refused becomes `open`, which only raises the window.
 */
#include "desktop/deep_links.h"
#include "util/logging.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include "platform/desktop_window.h"
#include "desktop/conversation_links.h"
#include "desktop/link_channel.h"
#include "desktop/prompt_links.h"
#include "organizations/invitation_token.h"
#include "organizations/organization_links.h"
#include "util/shown_names.h"

namespace tavro {

namespace {

bool linkIsOurs(const QUrl& link, QLatin1String host) {
  return link.scheme().compare(QLatin1String("tavro"), Qt::CaseInsensitive) == 0 &&
         link.host().compare(host, Qt::CaseInsensitive) == 0;
}

// Decoding comes before the split, so an encoded slash separates too: `/a%2Fb` gives `a`. Empty
// pieces are skipped, so the leading slash does no harm.
std::optional<QString> linkFirstSegment(const QUrl& link) {
  for (const QString& segment : link.path(QUrl::FullyDecoded).split(QLatin1Char('/')))
    if (!segment.isEmpty()) return segment;
  return std::nullopt;
}

std::optional<QString> linkQueryValue(const QUrl& link, const QString& name) {
  const QUrlQuery query(link);
  // Absent and empty differ: `?prompt=` gives an empty string, no `prompt` item gives nothing.
  if (!query.hasQueryItem(name)) return std::nullopt;
  return query.queryItemValue(name, QUrl::FullyDecoded);
}

}  // namespace

std::optional<QString> cleanConversationId(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  static const QRegularExpression rule(QStringLiteral("^[0-9a-z]{26}$"));
  // Trimming before the match matters, because `$` would also accept a final line break.
  const QString id = text->trimmed().toLower();
  if (!rule.match(id).hasMatch()) return std::nullopt;
  return id;
}

QString cleanPrompt(const std::optional<QString>& text) {
  if (!text) return {};
  // A link's text must not hide or reorder what the composer shows: control
  // characters and bidirectional marks go, line breaks and tabs stay.
  QString kept;
  kept.reserve(text->size());
  for (const QChar c : *text) {
    if (c == u'\u2028' || c == u'\u2029')
      kept.append(u'\n');
    else if (c == u'\n' || c == u'\t' || !isHiddenControl(c.unicode()))
      kept.append(c);
  }
  const QString trimmed = kept.trimmed();
  qsizetype units = 0;
  int points = 0;
  // Counts code points, not UTF-16 units: 4000 emoji stored as surrogate pairs take 8000 units and
  // still fit, and the cut never splits a pair. A lone surrogate counts as one point.
  while (units < trimmed.size() && points < maxPromptCodePoints) {
    const bool pair = trimmed.at(units).isHighSurrogate() && units + 1 < trimmed.size() &&
                      trimmed.at(units + 1).isLowSurrogate();
    units += pair ? 2 : 1;
    ++points;
  }
  // The whole text fitted, even if it ended exactly at the limit, so there is nothing to cut.
  if (units >= trimmed.size()) return trimmed;
  QString cut = trimmed.left(units);
  while (!cut.isEmpty() && cut.back().isSpace()) cut.chop(1);
  return cut;
}

std::optional<QString> conversationIdOf(const QUrl& link) {
  if (!linkIsOurs(link, QLatin1String("conversation"))) return std::nullopt;
  return cleanConversationId(linkFirstSegment(link));
}

std::optional<QString> promptOf(const QUrl& link) {
  if (!linkIsOurs(link, QLatin1String("new"))) return std::nullopt;
  // A `new` link without a prompt gives an empty string; nothing is returned only for another
  // scheme or host.
  return cleanPrompt(linkQueryValue(link, QStringLiteral("prompt")));
}

std::optional<QString> inviteTokenOf(const QUrl& link) {
  if (!linkIsOurs(link, QLatin1String("invite"))) return std::nullopt;
  // A segment that fails the rule does not fall back to the query.
  if (std::optional<QString> segment = linkFirstSegment(link)) return cleanInvitationToken(segment);
  return cleanInvitationToken(linkQueryValue(link, QStringLiteral("token")));
}

std::optional<DeepLinkKind> parseDeepLink(const QUrl& link) {
  if (link.scheme().compare(QLatin1String("tavro"), Qt::CaseInsensitive) != 0) return std::nullopt;
  const QString host = link.host().toLower();
  if (host == QLatin1String("auth") || host == QLatin1String("connectors")) return DeepLinkKind::authCallback;
  if (host == QLatin1String("invite") && inviteTokenOf(link)) return DeepLinkKind::invite;
  if (host == QLatin1String("new")) return DeepLinkKind::newConversation;
  if (host == QLatin1String("conversation") && conversationIdOf(link)) return DeepLinkKind::conversation;
  return DeepLinkKind::open;
}

void DeepLinks::start() {
  static bool started = false;
  if (started) return;
  started = true;
  // Links the channel has kept so far are handled inside this call, before start() returns.
  LinkChannel::instance()->subscribe([](const QString& text) { DeepLinks::handle(text); });
}

void DeepLinks::handle(const QString& text) {
  const QUrl link(text, QUrl::StrictMode);
  if (!link.isValid()) {
    // Not the link itself: it may carry an invitation token or a prompt.
    qCDebug(lcDesktop, "Lien de l'app illisible : adresse non valide (%lld caractères)", qlonglong(text.size()));
    return;
  }
  const std::optional<DeepLinkKind> kind = parseDeepLink(link);
  // These callbacks stop here, before the window is raised.
  if (!kind || *kind == DeepLinkKind::authCallback) return;
  if (DesktopWindow* window = DesktopWindow::instance()) window->bringToFront();
  switch (*kind) {
    case DeepLinkKind::invite:
      // The raw token: the invitation slot applies the token rule itself.
      OrganizationLinks::receiveInvite(linkFirstSegment(link).value_or(linkQueryValue(link, QStringLiteral("token")).value_or(QString())));
      break;
    case DeepLinkKind::newConversation:
      PromptLinks::receive(promptOf(link));
      break;
    case DeepLinkKind::conversation:
      ConversationLinks::receive(conversationIdOf(link));
      break;
    // authCallback has already returned above, and `open` needs nothing beyond the raised window.
    case DeepLinkKind::authCallback:
    case DeepLinkKind::open:
      break;
  }
}

}  // namespace tavro
