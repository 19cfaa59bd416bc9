#include "projects/project_card_list_model.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "projects/project_texts.h"
#include "services/account_labels.h"
#include "util/shown_names.h"

namespace tavro {

ProjectCardListModel::ProjectCardListModel(QObject* parent) : RecordListModel(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] { rolesReread({FooterRole}); });
}

KnowledgeFileListModel::KnowledgeFileListModel(QObject* parent) : RecordListModel(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] { rolesReread({DetailRole, RemoveLabelRole}); });
}

ProjectConversationListModel::ProjectConversationListModel(QObject* parent) : RecordListModel(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] { rolesReread({TitleRole, DateRole}); });
}

QHash<int, QByteArray> ProjectCardListModel::roleNames() const {
  return {{IdRole, "projectId"}, {NameRole, "name"}, {DescriptionRole, "description"},
          {FooterRole, "footer"},   {SharedRole, "shared"}};
}

QVariant ProjectCardListModel::roleData(const Project& project, int role) const {
  switch (role) {
    case IdRole: return project.id();
    case NameRole: return project.name();
    case DescriptionRole: return project.description().trimmed();
    case FooterRole: return projectCardFooter(AppLocalizations::of(), project);
    case SharedRole: return project.sharedWithOrganization() || !project.owned();
  }
  return {};
}

QHash<int, QByteArray> KnowledgeFileListModel::roleNames() const {
  return {{IdRole, "fileId"}, {NameRole, "name"}, {DetailRole, "detail"}, {ImageRole, "image"},
          {RemoveLabelRole, "removeLabel"}};
}

QVariant KnowledgeFileListModel::roleData(const Attachment& file, int role) const {
  switch (role) {
    case IdRole: return file.id();
    case NameRole: return shownName(file.name());
    case DetailRole: return knowledgeFileDetail(AppLocalizations::of(), file);
    case ImageRole: return file.kind() == AttachmentKind::image;
    case RemoveLabelRole: return AppLocalizations::of().orgRemoveNamed(shownName(file.name()));
  }
  return {};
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
