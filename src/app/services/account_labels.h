#pragma once
// The small naming rules of the sidebar and the user menu, shared with the
// screens that show the same account data: the shown title of a conversation,
// the plan's label and which plan applies, how a person is named, the answer
// tier's label and the messaging channel of a conversation.

#include <QString>

#include "models/user.h"
#include "models/usage.h"

namespace tavro {

class AppLocalizations;
class SessionController;

/// The service's default title in the interface language; any other title as written.
QString conversationTitle(const AppLocalizations& l10n, const QString& title);

/// The plan's label: team and enterprise by key, then its own name, then by key.
QString planLabel(const AppLocalizations& l10n, const Plan& plan);

/// The plan of the loaded usage, else the account's, else "guest" for a
/// signed-in guest and "free" otherwise.
Plan currentPlan(const SessionController* session, const std::optional<Usage>& usage);

/// The trimmed name, else the trimmed e-mail, else "You".
QString displayNameOf(const AppLocalizations& l10n, const std::optional<User>& user);

/// "Tavro Quick", "Tavro" (in every language) or "Tavro Expert".
QString tierLabel(const AppLocalizations& l10n, TavroTier tier);

/// The name of a messaging channel as its conversations are labelled.
QString channelName(const QString& channel);
/// The glyph of a messaging channel's conversations.
QString channelIcon(const QString& channel);

}  // namespace tavro
