/*
 * Maps a conversation record to the roles of its row, building the title and the date in the
 * language current at the read.
 */
#include "projects/project_conversation_list_model.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "projects/project_texts.h"
#include "services/account_labels.h"

namespace tavro {

ProjectConversationListModel::ProjectConversationListModel(QObject* parent) : RecordListModel(parent) {
  // Both texts depend on the language, even for a conversation that has not changed, so a switch
  // has them reread; the id does not and is left out.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] { rolesReread({TitleRole, DateRole}); });
}

QHash<int, QByteArray> ProjectConversationListModel::roleNames() const {
  return {{IdRole, "conversationId"}, {TitleRole, "title"}, {DateRole, "date"}};
}

QVariant ProjectConversationListModel::roleData(const Conversation& conversation, int role) const {
  switch (role) {
    case IdRole: return conversation.id();
    case TitleRole: return conversationTitle(AppLocalizations::of(), conversation.title());
    case DateRole: return projectConversationDate(AppLocalizations::of(), conversation.updatedAt());
  }
  return {};
}

}  // namespace tavro

#include "moc_project_conversation_list_model.cpp"
