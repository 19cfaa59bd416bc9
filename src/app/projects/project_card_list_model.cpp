/*
 * Maps a project record to the roles of its card; the footer alone is localized, built when it is
 * read and reread after a language change.
 */
#include "projects/project_card_list_model.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "projects/project_texts.h"

namespace tavro {

ProjectCardListModel::ProjectCardListModel(QObject* parent) : RecordListModel(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] { rolesReread({FooterRole}); });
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
    // Sharing and ownership are separate conditions: an owned, unshared project gives false, while
    // one that is not owned gives true even if its sharing flag is off.
    case SharedRole: return project.sharedWithOrganization() || !project.owned();
  }
  return {};
}

}  // namespace tavro

#include "moc_project_card_list_model.cpp"
