/*
 * Turns each knowledge file record into the values its row shows, with the localized texts built
 * when a role is read, so that a language change needs only a reread.
 */
#include "projects/knowledge_file_list_model.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "projects/project_texts.h"
#include "util/shown_names.h"

namespace tavro {

KnowledgeFileListModel::KnowledgeFileListModel(QObject* parent) : RecordListModel(parent) {
  // Only these two roles go through AppLocalizations; another role with translated text must join
  // the list, or its rows would not be reread after a switch.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] { rolesReread({DetailRole, RemoveLabelRole}); });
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

}  // namespace tavro

#include "moc_knowledge_file_list_model.cpp"
