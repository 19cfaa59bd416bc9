/*
 * Maps checklist items to the roles a QML list reads, working out the wording on each read instead
 * of storing it. A language switch therefore only has to ask for the worded roles again.
 */
#include "store_builds/checklist_list_model.h"

#include <QUrl>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

using namespace storebuild;

ChecklistListModel::ChecklistListModel(QObject* parent) : RecordListModel(parent) {
  // Keys, statuses and addresses do not depend on the language, so they are left out of the
  // re-read.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this,
            [this] { rolesReread({TitleRole, StatusTextRole, HintRole, ActionLabelRole}); });
}

QHash<int, QByteArray> ChecklistListModel::roleNames() const {
  return {{KeyRole, "itemKey"},     {StatusRole, "status"}, {TitleRole, "title"},
          {StatusTextRole, "statusText"}, {HintRole, "hint"},     {ActionRole, "action"},
          {ActionLabelRole, "actionLabel"}, {HelpUrlRole, "helpUrl"}};
}

QVariant ChecklistListModel::roleData(const ChecklistItem& item, int role) const {
  const L10n* scope = L10n::instance();
  // Without the localization object every role reads as empty, the key and status included.
  if (!scope) return {};
  const AppLocalizations& l10n = *scope->l10n();
  const std::optional<QString> action = item.resolvedAction();
  switch (role) {
    case KeyRole: return item.key();
    case StatusRole: return tavro::keyOf(item.status());
    case TitleRole: return checklistTitle(l10n, item);
    case StatusTextRole: return checkStatusText(l10n, item.status());
    case HintRole: return checklistHint(l10n, item).value_or(QString());
    case ActionRole: return action.value_or(QString());
    case ActionLabelRole: return action ? checklistActionLabel(l10n, *action).value_or(QString()) : QString();
    case HelpUrlRole: {
      const QUrl url(item.helpUrl().value_or(QString()), QUrl::StrictMode);
      // A relative text such as "help/page" is a valid QUrl but has no scheme, so it yields an
      // empty string.
      return url.isValid() && !url.scheme().isEmpty() ? url.toString() : QString();
    }
  }
  return {};
}

}  // namespace tavro

#include "moc_checklist_list_model.cpp"
