/*
 * Shows the automation cards of a reply as list rows whose words are made on each read. Both a new
 * row and a change in the followed message lead to follow(), which hands the message's full card
 * list to assign(). Rows are identified by card id.
 */
#include "automations/automation_card_list_model.h"

#include "automations/automation_texts.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "util/shown_names.h"

namespace tavro {

QString automationCardHeadline(const AutomationCard& card) {
  const AppLocalizations& l10n = AppLocalizations::of();
  // Tested first: an updated reminder reads as updated, not as a reminder.
  if (card.isUpdate()) return l10n.automationCardUpdated();
  return card.isReminder() ? l10n.automationCardReminderCreated() : l10n.automationCardCreated();
}

AutomationCardListModel::AutomationCardListModel(QObject* parent) : RecordListModel(parent) {
  // Only these roles hold translated words; the id and the title do not depend on the language.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] { rolesReread({HeadlineRole, SummaryRole, NextRunRole}); });
}

void AutomationCardListModel::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  emit rowChanged();
  follow();
}

void AutomationCardListModel::follow() { assign(follower_.message().automations()); }

QHash<int, QByteArray> AutomationCardListModel::roleNames() const {
  return {{IdRole, "cardId"}, {HeadlineRole, "headline"}, {TitleRole, "title"}, {SummaryRole, "summary"},
          {NextRunRole, "nextRun"}};
}

QVariant AutomationCardListModel::roleData(const AutomationCard& card, int role) const {
  const AppLocalizations& l10n = AppLocalizations::of();
  switch (role) {
    case IdRole: return card.id();
    case HeadlineRole: return automationCardHeadline(card);
    case TitleRole: return shownText(card.title(), kShownNameChars);
    case SummaryRole: return automationScheduleSummary(l10n, card.schedule());
    // No next run gives an empty string rather than an invalid value.
    case NextRunRole: return card.nextRunAt() ? l10n.automationNextRun(automationWhen(l10n, *card.nextRunAt())) : QString();
    default: return {};
  }
}

}  // namespace tavro

#include "moc_automation_card_list_model.cpp"
