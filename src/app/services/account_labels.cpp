/*
 * Maps account and conversation data to the labels and icon names the interface shows. The
 * functions keep no state and work only from their arguments, trying sources in a fixed order and
 * ending in a fallback. currentPlan picks the plan that applies, and planLabel can then turn it
 * into text.
 */
#include "services/account_labels.h"

#include "l10n/app_localizations.h"
#include "models/conversation.h"
#include "services/session_controller.h"

namespace tavro {

QString conversationTitle(const AppLocalizations& l10n, const QString& title) {
  // Compared with the title of a default-constructed conversation, so a title typed by hand that
  // equals it is translated too.
  return title == Conversation().title() ? l10n.newConversation() : title;
}

QString planLabel(const AppLocalizations& l10n, const Plan& plan) {
  const QString& key = plan.key();
  // These two keys win over the plan's own name. For the rest the name comes first: key "pro" with
  // name "Plus" gives "Plus", and an unknown key without a name gives the free label.
  if (key == u"team") return l10n.planTeam();
  if (key == u"enterprise") return l10n.planEnterprise();
  if (!plan.name().isEmpty()) return plan.name();
  if (key == u"guest") return l10n.planGuest();
  if (key == u"pro") return QStringLiteral("Pro");
  if (key == u"max") return QStringLiteral("Max");
  if (key == u"max20") return QStringLiteral("Max 20×");
  return l10n.planFree();
}

Plan currentPlan(const SessionController* session, const std::optional<Usage>& usage) {
  if (usage) return usage->plan();
  if (session && session->user()) return session->user()->plan();
  const bool guest = session && session->status() == SessionController::Status::signedIn && session->isGuest();
  // The name stays empty so that planLabel decides by key.
  return Plan({.key = guest ? QStringLiteral("guest") : QStringLiteral("free"), .name = QString()});
}

QString displayNameOf(const AppLocalizations& l10n, const std::optional<User>& user) {
  if (user) {
    // A name of only spaces trims to empty and falls through to the e-mail.
    if (const QString name = user->name().trimmed(); !name.isEmpty()) return name;
    if (const QString email = user->email().trimmed(); !email.isEmpty()) return email;
  }
  return l10n.orgYou();
}

QString tierLabel(const AppLocalizations& l10n, TavroTier tier) {
  switch (tier) {
    case TavroTier::quick: return l10n.tierQuick();
    case TavroTier::standard: return l10n.appTitle();
    case TavroTier::complex: return l10n.tierComplex();
  }
  return l10n.appTitle();
}

// Matching is exact, so "Telegram" with a capital comes back unchanged here but gets the general
// chat icon below.
QString channelName(const QString& channel) {
  if (channel == u"telegram") return QStringLiteral("Telegram");
  if (channel == u"messenger") return QStringLiteral("Messenger");
  return channel;
}

QString channelIcon(const QString& channel) {
  if (channel == u"telegram") return QStringLiteral("paperPlane");
  if (channel == u"messenger") return QStringLiteral("messengerBubble");
  return QStringLiteral("chat");
}

}  // namespace tavro
