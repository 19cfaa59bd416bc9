/*
 * Derives the thinking row, the status line and the file rows of a reply from its message and
 * creation. recordsChanged() refills the file model and decides whether the one-second ticker
 * runs. Each tick only emits statusChanged, which makes QML read statusLabel() again, and that
 * works out the elapsed time afresh.
 */
#include "creation/build_status_controller.h"

#include "chat/creation_texts.h"
#include "l10n/app_localizations.h"
#include "util/clock.h"

namespace tavro {

BuildStatusController::BuildStatusController(QObject* parent) : CreationViewBase(parent) {
  ticker_.setInterval(1000);
  connect(&ticker_, &QTimer::timeout, this, &BuildStatusController::statusChanged);
}

void BuildStatusController::recordsChanged() {
  // Without a creation an empty list is assigned, which clears the rows of the one shown before.
  files_.setChanges(creation() ? creation()->changes() : QList<FileChange>());
  // Ticks only while a growing elapsed time can be shown.
  const bool tick = live() && message()->startedAt().has_value();
  // Starting an active QTimer restarts its interval, so updates arriving faster than once a second
  // would keep it from ever firing; hence the check.
  if (tick && !ticker_.isActive()) ticker_.start();
  else if (!tick) ticker_.stop();
  emit statusChanged();
}

void BuildStatusController::languageSwitched() {
  files_.relabel();
  // The status line notifies through its own signal, so it needs its own emit to be translated.
  emit statusChanged();
  CreationViewBase::languageSwitched();
}

bool BuildStatusController::thinkingShown() const {
  if (!message()) return false;
  // With no time recorded, the row shows only while a live reply has no content yet. A recorded
  // time of 0 ms still counts as known.
  return message()->thinkingMs().has_value() || (message()->isLive() && message()->contentView().isEmpty());
}

bool BuildStatusController::thinkingPending() const { return !message() || !message()->thinkingMs(); }

QString BuildStatusController::thinkingLabel() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  if (!message() || !message()->thinkingMs()) return l10n.buildThinking();
  return l10n.buildStepTimed(l10n.buildThought(), formatBuildDuration(l10n, *message()->thinkingMs()));
}

QString BuildStatusController::statusLabel() const {
  if (!creation()) return QString();
  const AppLocalizations& l10n = AppLocalizations::of();
  const QString label = buildStatusLabel(l10n, *creation());
  // A live reply counts from its start to now, so a start 5 seconds ago gives 5000 ms; a finished
  // one uses its stored duration. Without either, the label stands alone.
  std::optional<qint64> elapsed;
  if (message() && message()->isLive()) {
    if (message()->startedAt()) elapsed = message()->startedAt()->msecsTo(tavroNow());
  } else if (message()) {
    elapsed = message()->durationMs();
  }
  return elapsed ? l10n.buildStepTimed(label, formatBuildDuration(l10n, *elapsed)) : label;
}

QString BuildStatusController::tierText() const {
  return answerTierText(AppLocalizations::of(), message() ? message()->tier() : std::nullopt);
}

QString BuildStatusController::filesLabel() const {
  return creation() ? buildFilesLabel(AppLocalizations::of(), *creation()) : QString();
}

}  // namespace tavro

#include "moc_build_status_controller.cpp"
