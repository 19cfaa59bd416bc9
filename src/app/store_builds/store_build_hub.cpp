/*
 * Turns the store-build state into the words, tones and flags the hub's QML binds to, and passes
 * on the creation the hub was opened for. The functions in `storebuild` word one piece each from
 * records and localizations alone; the controller class calls them when a property is read, except
 * for the quota, whose wording it stores. Each `changed` of the watched controller runs
 * `onChange`, which refreshes the quota, announces the rest and then tries the hand-over. Title,
 * conversation and session are read only at that moment, so they must be set before the hand-over
 * can fire.
 */
#include "store_builds/store_build_hub.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>
#include <QQmlEngine>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/session_controller.h"
#include "store_builds/build_views.h"
#include "store_builds/store_build_texts.h"
#include "l10n/count_format.h"

namespace tavro {

namespace storebuild {

// The trim comes after the cut, so a cut just behind a word leaves no trailing blank and the name
// may be shorter than 30. A title that fits keeps its outer blanks.
QString handOverName(const QString& title) {
  if (title.size() <= 30) return title;
  return title.left(30).trimmed();
}

int hubColumns(qreal width) { return width >= 720 ? 2 : 1; }

QuotaView quotaView(const AppLocalizations& l10n, const BuildQuota& quota) {
  QuotaView view;
  view.left = l10n.storeBuildQuotaLeft(quota.left());
  const QString language = l10n.localeName();
  view.detail = l10n.storeBuildQuotaUsed(formatCount(quota.used(), language), formatCount(quota.limit(), language));
  if (quota.resetsAt())
    view.detail += QStringLiteral(" · ") + l10n.storeBuildQuotaResets(buildDate(l10n, *quota.resetsAt()));
  // With a limit of 0 the bar stays at its default 0 and nothing is divided by zero. 3 used of 12
  // gives 0.25; 12 used of 10 gives 1.2, held to 1.
  if (quota.limit() > 0) view.bar = std::clamp(qreal(quota.used()) / qreal(quota.limit()), qreal(0), qreal(1));
  // Danger starts when the last build is used, 10 of 10 for instance. A limit of 0 never raises
  // it.
  view.danger = quota.limit() >= 1 && quota.used() >= quota.limit();
  return view;
}

AccountSummary accountSummary(const AppLocalizations& l10n, const QList<StoreAccount>& accounts) {
  AccountSummary summary;
  if (accounts.isEmpty()) {
    summary.count = l10n.storeBuildAccountsNone();
    return summary;
  }
  summary.count = l10n.storeBuildAccountsCount(accounts.size());
  // One working account is enough for the whole store to read as ok, whatever state the others are
  // in.
  const bool anyOk = std::any_of(accounts.begin(), accounts.end(),
                                 [](const StoreAccount& a) { return a.status() == AccountStatus::ok; });
  const bool allInvalid = std::all_of(accounts.begin(), accounts.end(),
                                      [](const StoreAccount& a) { return a.status() == AccountStatus::invalid; });
  // A mix without a working account, say one invalid and one unchecked, shows as unchecked in the
  // muted tone. `all_of` is true for an empty list, which the early return above keeps from
  // showing as invalid.
  const AccountStatus shown = anyOk ? AccountStatus::ok : allInvalid ? AccountStatus::invalid : AccountStatus::unchecked;
  summary.pill = accountStatusText(l10n, shown);
  summary.tone = anyOk ? QStringLiteral("ok") : allInvalid ? QStringLiteral("danger") : QStringLiteral("muted");
  return summary;
}

QString appIdentifiers(const BuildApp& app) {
  QStringList parts;
  if (app.androidPackage() && !app.androidPackage()->isEmpty()) parts << *app.androidPackage();
  if (app.iosBundleId() && !app.iosBundleId()->isEmpty() && !parts.contains(*app.iosBundleId()))
    parts << *app.iosBundleId();
  return parts.join(QStringLiteral(" · "));
}

QString appCardStatus(const AppLocalizations& l10n, const BuildApp& app) {
  if (!app.lastBuild()) return l10n.storeBuildNeverBuilt();
  const StoreBuild& last = *app.lastBuild();
  // An unfinished build shows the time it was queued. Only a build with neither date falls through
  // to its version, with 0 for an unknown build number.
  if (const std::optional<QDateTime> at = last.finishedAt() ? last.finishedAt() : last.queuedAt())
    return l10n.storeBuildLastBuild(buildDate(l10n, *at));
  return l10n.storeBuildVersionNumber(last.versionName(), last.buildNumber().value_or(0));
}

}  // namespace storebuild

using namespace storebuild;

StoreBuildHubController::StoreBuildHubController(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] {
      // The quota itself has not changed, so without this reset `rewordQuota` would return early
      // and leave the header in the previous language.
      shownQuota_.reset();
      rewordQuota();
      emit accountsChanged();
    });
}

void StoreBuildHubController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  // Without this the former controller, if still alive, would keep driving `onChange` for the new
  // one.
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  if (controller_) connect(controller_, &StoreBuildController::changed, this, &StoreBuildHubController::onChange);
  emit controllerChanged();
  // Forces new wording and a signal even if both controllers hold an equal quota.
  shownQuota_.reset();
  rewordQuota();
  emit accountsChanged();
  onChange();
}

void StoreBuildHubController::setCreationMessageId(const QString& id) {
  if (id == creationMessageId_) return;
  creationMessageId_ = id;
  emit creationChanged();
  // The gate may be open already, and then no further change need come to start the hand-over. The
  // other creation setters do not try it.
  onChange();
}

void StoreBuildHubController::setCreationTitle(const QString& title) {
  if (title == creationTitle_) return;
  creationTitle_ = title;
  emit creationChanged();
}

void StoreBuildHubController::setConversationId(const QString& id) {
  if (id == conversationId_) return;
  conversationId_ = id;
  emit creationChanged();
}

void StoreBuildHubController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit creationChanged();
}

bool StoreBuildHubController::noAccounts() const { return !controller_ || controller_->accounts().isEmpty(); }

namespace {
QVariantMap hubSummaryMap(const AccountSummary& s) {
  return {{QStringLiteral("count"), s.count}, {QStringLiteral("pill"), s.pill}, {QStringLiteral("tone"), s.tone}};
}
}  // namespace

QVariantMap StoreBuildHubController::appleSummary() const {
  const QList<StoreAccount> list = controller_ ? controller_->accountsOf(StoreKind::apple) : QList<StoreAccount>{};
  return hubSummaryMap(accountSummary(AppLocalizations::of(), list));
}

QVariantMap StoreBuildHubController::googleSummary() const {
  const QList<StoreAccount> list = controller_ ? controller_->accountsOf(StoreKind::google) : QList<StoreAccount>{};
  return hubSummaryMap(accountSummary(AppLocalizations::of(), list));
}

// Falls back to the generic help both without a controller and when the controller has no text.
QString StoreBuildHubController::errorBody() const {
  const QString text = controller_ ? controller_->loadErrorText() : QString();
  return text.isEmpty() ? AppLocalizations::of().storeBuildErrUnknownHelp() : text;
}

// These strings are what QML compares with, so they must stay as they are. A hub without a
// controller reads as loading; the switch has no default, so a compiler can warn about a new gate
// left out here.
QString StoreBuildHubController::gateKey() const {
  if (!controller_) return QStringLiteral("loading");
  switch (controller_->gate()) {
    case StoreBuildController::BuildGate::loading: return QStringLiteral("loading");
    case StoreBuildController::BuildGate::error: return QStringLiteral("error");
    case StoreBuildController::BuildGate::guest: return QStringLiteral("guest");
    case StoreBuildController::BuildGate::disabled: return QStringLiteral("disabled");
    case StoreBuildController::BuildGate::open: return QStringLiteral("open");
  }
  return {};
}

// An unknown id gives an empty map, so QML finds no keys at all. An app never built has an empty
// `lastStatus` and is not partial.
QVariantMap StoreBuildHubController::appCard(const QString& appId) const {
  const std::optional<BuildApp> app = controller_ ? controller_->app(appId) : std::nullopt;
  if (!app) return {};
  const AppLocalizations& l10n = AppLocalizations::of();
  return {{QStringLiteral("identifiers"), appIdentifiers(*app)},
          {QStringLiteral("status"), appCardStatus(l10n, *app)},
          {QStringLiteral("lastStatus"), app->lastBuild() ? keyOf(app->lastBuild()->status()) : QString()},
          {QStringLiteral("partial"), app->lastBuild() && app->lastBuild()->partial()},
          {QStringLiteral("themeColor"), app->themeColor().value_or(QString())},
          {QStringLiteral("backgroundColor"), app->backgroundColor().value_or(QString())}};
}

void StoreBuildHubController::rewordQuota() {
  // Until an overview exists, a default quota is worded instead.
  const BuildQuota quota = controller_ && controller_->overview() ? controller_->overview()->quota() : BuildQuota();
  // The header changes only with the quota itself.
  if (shownQuota_ && *shownQuota_ == quota) return;
  shownQuota_ = quota;
  quota_ = quotaView(AppLocalizations::of(), quota);
  emit quotaChanged();
}

void StoreBuildHubController::onChange() {
  if (controller_) {
    rewordQuota();
    // Raised before the signal, because `accountsChanged` also announces `revision` and bindings
    // read the new number at once.
    ++revision_;
    emit accountsChanged();
  }
  // Returning here leaves `handedOver_` false, so a gate still loading or in error gets another
  // try at the next change.
  if (handedOver_ || creationMessageId_.isEmpty() || !controller_ ||
      controller_->gate() != StoreBuildController::BuildGate::open)
    return;
  // Set before either signal: a receiver that causes another change would re-enter this method and
  // request a second screen.
  handedOver_ = true;
  const std::optional<QString> conversation =
      conversationId_.isEmpty() ? std::nullopt : std::optional<QString>(conversationId_);
  if (const std::optional<BuildApp> app = controller_->appForConversation(conversation)) {
    emit appScreenRequested(app->id(), creationMessageId_);
    return;
  }
  QVariantMap properties{{QStringLiteral("initialName"), handOverName(creationTitle_)},
                         {QStringLiteral("conversationId"), conversationId_},
                         {QStringLiteral("messageId"), creationMessageId_},
                         {QStringLiteral("locale"), AppLocalizations::of().localeName()}};
  // Without a signed-in user the two contact keys are left out, not sent empty.
  if (session_ && session_->user()) {
    properties.insert(QStringLiteral("userName"), session_->user()->name());
    properties.insert(QStringLiteral("userEmail"), session_->user()->email());
  }
  emit wizardRequested(properties);
}

}  // namespace tavro

#include "moc_store_build_hub.cpp"
