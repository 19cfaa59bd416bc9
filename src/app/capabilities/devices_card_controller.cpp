/*
 * Loads the account's signed-in devices into a list model and signs out one of them on request.
 * Setting a session fetches nothing; load() does, filling the model and the flags from which the
 * card's texts are computed. Both requests are coroutines that mark themselves as running, emit
 * viewChanged, await the service and emit it again at the end.
 */
#include "capabilities/devices_card_controller.h"

#include "api/account_api.h"
#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "util/last_active.h"
#include "models/record_lists.h"
#include "util/format.h"
#include "util/shown_names.h"

namespace tavro {

DevicesCardController::DevicesCardController(QObject* parent)
    : QObject(parent), devices_(new ConnectedDeviceListModel(this)) {
  // The card's own texts are computed when read, so a language change needs only the signal, not a
  // new request.
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, this, &DevicesCardController::viewChanged);
}

void DevicesCardController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

QString DevicesCardController::failureText() const {
  return AppLocalizations::of().devicesLoadFailed(error_.value_or(QString()));
}

int DevicesCardController::otherCount() const {
  int count = 0;
  for (const ConnectedDevice& device : devices_->records())
    if (!device.current()) ++count;
  return count;
}

QString DevicesCardController::othersText() const {
  return loaded_ ? AppLocalizations::of().devicesOthers(otherCount()) : QString();
}

QString DevicesCardController::cutNote() const {
  return cut_ ? listCutNote(AppLocalizations::of(), kMaxListEntries) : QString();
}

QString DevicesCardController::displayName(const QString& name) {
  const QString trimmed = name.trimmed();
  return trimmed.isEmpty() ? AppLocalizations::of().devicesUnknown() : isolatedName(trimmed);
}

QString DevicesCardController::detailLine(bool isWeb, const QDateTime& lastUsedAt, const QDateTime& createdAt) {
  const AppLocalizations& l10n = AppLocalizations::of();
  QString line = isWeb ? l10n.deviceKindWeb() : l10n.deviceKindApp();
  // A device that was never used falls back to its creation time; with neither date valid, the
  // line is the kind alone.
  const QDateTime moment = lastUsedAt.isValid() ? lastUsedAt : createdAt;
  if (moment.isValid()) line += QStringLiteral(" · ") + formatLastActive(l10n, moment);
  return line;
}

QString DevicesCardController::glyphFor(const QString& name, bool isWeb) {
  // Tested before the name, so a web session named after an iPhone still gets the globe.
  if (isWeb) return QStringLiteral("globe");
  const QString lower = name.toLower();
  if (lower.contains(QLatin1String("ios")) || lower.contains(QLatin1String("android")) ||
      lower.contains(QLatin1String("iphone")))
    return QStringLiteral("phone");
  return QStringLiteral("monitor");
}

QString DevicesCardController::signOutBody(const QString& name) const {
  return AppLocalizations::of().deviceSignOutBody(displayName(name));
}

void DevicesCardController::load() { (void)loadTask(); }

QCoro::Task<> DevicesCardController::loadTask() {
  if (!session_) co_return;
  QPointer<DevicesCardController> self(this);
  loading_ = true;
  error_.reset();
  emit viewChanged();
  try {
    QCoro::Task<QList<ConnectedDevice>> call = AccountApi(session_->api()).devices();
    QList<ConnectedDevice> list = co_await std::move(call);
    if (!self) co_return;
    // Has to see the list before it is moved into the model; its result decides whether cutNote
    // has text.
    cut_ = dropCutRecord(list);
    devices_->setDevices(std::move(list));
    loaded_ = true;
  } catch (const ApiException& error) {
    if (!self) co_return;
    // A failed reload leaves the earlier rows and loaded_ as they were and only records the
    // message.
    error_ = error.message();
  }
  loading_ = false;
  emit viewChanged();
}

void DevicesCardController::signOut(const QString& deviceId) {
  if (busy_) return;
  (void)signOutTask(deviceId);
}

// The id is taken by value because the coroutine uses it again after the await, when a caller's
// reference may have ended.
QCoro::Task<> DevicesCardController::signOutTask(QString deviceId) {
  // busy_ is tested here as well as in signOut, since this task is public and can be started
  // directly.
  if (!session_ || busy_) co_return;
  QPointer<DevicesCardController> self(this);
  busy_ = deviceId;
  emit viewChanged();
  try {
    QCoro::Task<> call = AccountApi(session_->api()).signOutDevice(deviceId);
    co_await std::move(call);
    if (!self) co_return;
    // Repeats until remove finds nothing more, so entries sharing the id all go.
    while (devices_->remove(deviceId)) {
    }
    NoticeController::instance()->inform(AppLocalizations::of().deviceSignedOut());
  } catch (const ApiException& error) {
    if (!self) co_return;
    // A 404 means the service no longer knows the device, so the list is fetched again instead of
    // reporting a failure.
    if (error.statusCode() == 404)
      load();
    else if (!error.endsSession())
      NoticeController::instance()->inform(AppLocalizations::of().actionFailed(error.message()));
  }
  busy_.reset();
  emit viewChanged();
}

}  // namespace tavro

#include "moc_devices_card_controller.cpp"
