/*
 * Maps each automation to the values a tile binds to, computing them on request from the stored
 * record. Wording and flags come from the automation text helpers, while the record list base
 * keeps the entries that the controller assigns. A language change makes the catalog-worded roles
 * be read again without a new list.
 */
#include "automations/automation_tile_list_model.h"

#include "automations/automation_texts.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "util/shown_names.h"

namespace tavro {

AutomationTileListModel::AutomationTileListModel(QObject* parent) : RecordListModel(parent) {
  // Only these four roles contain catalog wording. A new role with localized text has to join the
  // list, or its tiles keep the old language until the record changes.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this,
            [this] { rolesReread({SummaryRole, StatusLabelRole, NextRunRole, LastRunRole}); });
}

QHash<int, QByteArray> AutomationTileListModel::roleNames() const {
  // QML delegates bind to these names, so renaming one breaks its bindings without a compile
  // error.
  return {{IdRole, "automationId"},     {TitleRole, "title"},         {SummaryRole, "summary"},
          {StatusLabelRole, "statusLabel"}, {HighlightedRole, "statusHighlighted"}, {DimmedRole, "dimmed"},
          {ReminderRole, "reminder"},   {NextRunRole, "nextRun"},     {LastRunRole, "lastRun"},
          {LastRunProblemRole, "lastRunProblem"}, {ExcerptRole, "excerpt"}};
}

QVariant AutomationTileListModel::roleData(const Automation& automation, int role) const {
  const AppLocalizations& l10n = AppLocalizations::of();
  switch (role) {
    case IdRole: return automation.id();
    case TitleRole: return shownText(automation.title(), kShownNameChars);
    case SummaryRole: return automationScheduleSummary(l10n, automation.schedule());
    case StatusLabelRole: return automationStatusLabel(l10n, automation);
    case HighlightedRole: return automationHighlighted(automation);
    case DimmedRole: return automationDimmed(automation);
    case ReminderRole: return automation.isReminder();
    case NextRunRole: return automationNextRunLine(l10n, automation);
    // Text and problem flag come from the same helper, so they always describe the same line; with
    // no line they are empty and false.
    case LastRunRole: {
      const auto line = automationLastRunLine(l10n, automation);
      return line ? line->text : QString();
    }
    case LastRunProblemRole: {
      const auto line = automationLastRunLine(l10n, automation);
      return line && line->problem;
    }
    case ExcerptRole:
      // Empty both when there was no run and when the run has no excerpt.
      return automation.lastRun() ? shownText(automation.lastRun()->excerpt().value_or(QString())) : QString();
    default: return {};
  }
}

}  // namespace tavro

#include "moc_automation_tile_list_model.cpp"
