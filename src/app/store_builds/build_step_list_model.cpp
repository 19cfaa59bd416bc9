/*
 * Turns a build's status and current step into one state per planned step, and serves those pairs
 * to QML as list rows. stepStates() derives the states; setSteps() hands them to the base list,
 * which knows a row by its step; roleData() words each row from the current catalogue when it is
 * read. As no wording is stored, a change of language needs only reword() to have the text roles
 * read again.
 */
#include "store_builds/build_step_list_model.h"

#include "l10n/app_localizations.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

namespace storebuild {

QList<std::pair<BuildStep, StepState>> stepStates(const StoreBuild& build) {
  const QList<BuildStep> plan = build.plannedSteps();
  // -1 stands for a build without a step as well as for a step its plan does not hold; the
  // branches below then count the first planned step as the one reached.
  const qsizetype c = build.step() ? plan.indexOf(*build.step()) : -1;
  QList<std::pair<BuildStep, StepState>> states;
  for (qsizetype i = 0; i < plan.size(); ++i) {
    StepState state = StepState::waiting;
    switch (build.status()) {
      case BuildStatus::queued: state = StepState::waiting; break;
      case BuildStatus::succeeded: state = StepState::done; break;
      case BuildStatus::running: {
        const qsizetype at = c < 0 ? 0 : c;
        state = i < at ? StepState::done : i == at ? StepState::current : StepState::waiting;
        break;
      }
      case BuildStatus::failed:
      case BuildStatus::cancelled: {
        const qsizetype at = c < 0 ? 0 : c;
        const StepState stopped = build.status() == BuildStatus::failed ? StepState::failed : StepState::skipped;
        // With four steps and a stop at index 2, a failed build gives done, done, failed, skipped,
        // and a cancelled one done, done, skipped, skipped.
        state = i < at ? StepState::done : i == at ? stopped : StepState::skipped;
        const BuildStep step = plan.at(i);
        const QString store = step == BuildStep::publishingGoogle ? QStringLiteral("google")
                              : step == BuildStep::publishingApple ? QStringLiteral("apple")
                                                                   : QString();
        // A store's own result outranks the position: if Google publishing failed at index 2 but
        // the Apple result at index 3 is ok, the Apple row reads done although it lies past the
        // stop. Without a result the positional state stays.
        if (!store.isEmpty())
          if (const std::optional<BuildResult> result = build.result(store))
            state = result->ok() ? StepState::done : result->failed() ? StepState::failed : StepState::skipped;
        break;
      }
    }
    states.append({plan.at(i), state});
  }
  return states;
}

QString stepStateKey(StepState state) {
  switch (state) {
    case StepState::done: return QStringLiteral("done");
    case StepState::current: return QStringLiteral("current");
    case StepState::waiting: return QStringLiteral("waiting");
    case StepState::failed: return QStringLiteral("failed");
    case StepState::skipped: return QStringLiteral("skipped");
  }
  return {};
}

}  // namespace storebuild

using namespace storebuild;

namespace {
const AppLocalizations& stepCatalog() { return AppLocalizations::of(); }
}  // namespace

QHash<int, QByteArray> BuildStepListModel::roleNames() const {
  return {{KeyRole, "stepKey"}, {StateRole, "state"},           {TitleRole, "title"},
          {BodyRole, "body"},   {StateLabelRole, "stateLabel"}, {LastRole, "last"}};
}

void BuildStepListModel::setSteps(QList<std::pair<BuildStep, StepState>> steps) {
  // Read before assign() replaces the rows, since the old last step cannot be found out
  // afterwards.
  const std::optional<int> lastBefore = isEmpty() ? std::nullopt : std::optional<int>(keyOf(records().last()));
  assign(std::move(steps));
  const std::optional<int> lastNow = isEmpty() ? std::nullopt : std::optional<int>(keyOf(records().last()));
  if (lastBefore == lastNow) return;
  // When a plan ending in A grows to end in B, A loses the flag and B gains it, so both rows are
  // told. The old last step may have left the list; indexOf() is asked anew and a negative row
  // skipped.
  for (const std::optional<int>& key : {lastBefore, lastNow}) {
    const qsizetype row = key ? indexOf(*key) : -1;
    if (row >= 0) emit dataChanged(index(int(row)), index(int(row)), {LastRole});
  }
}

QVariant BuildStepListModel::roleData(const std::pair<BuildStep, StepState>& row, int role) const {
  const AppLocalizations& l10n = stepCatalog();
  switch (role) {
    case KeyRole: return tavro::keyOf(row.first);
    case StateRole: return stepStateKey(row.second);
    case TitleRole: return buildStepTitle(l10n, row.first);
    case BodyRole: return row.second == StepState::current ? buildStepBody(l10n, row.first) : QString();
    case StateLabelRole:
      switch (row.second) {
        case StepState::done: return l10n.storeBuildStepDone();
        case StepState::current: return l10n.storeBuildStepCurrent();
        case StepState::waiting: return l10n.storeBuildStepWaiting();
        case StepState::failed: return l10n.storeBuildStepFailed();
        case StepState::skipped: return l10n.storeBuildStepSkipped();
      }
      return {};
    case LastRole: return !records().isEmpty() && records().last().first == row.first;
  }
  return {};
}

}  // namespace tavro

#include "moc_build_step_list_model.cpp"
