/*
 * Starts opening an address in a coroutine the caller does not wait for, and emits `failed` with a
 * localized message when the result is false.
 */
#include "util/link_opener.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QJSEngine>
#include <QPointer>
#include <QUrl>

#include "l10n/app_localizations.h"
#include "util/links.h"

namespace tavro {

namespace {

// Taken by value so that both outlive the caller's arguments across the suspension; the guarded
// pointer turns null if the object dies meanwhile.
QCoro::Task<> openAndReport(QPointer<LinkOpener> self, QString address) {
  QCoro::Task<bool> opening = openServiceLink(QUrl(address));
  const bool opened = co_await std::move(opening);
  if (opened || !self) co_return;
  emit self->failed(AppLocalizations::of().linkOpenFailed(address));
}

}  // namespace

LinkOpener::LinkOpener(QObject* parent) : QObject(parent) {}

LinkOpener* LinkOpener::create(QQmlEngine*, QJSEngine*) {
  static QPointer<LinkOpener> shared;
  if (!shared) shared = new LinkOpener(QCoreApplication::instance());
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

void LinkOpener::openServiceLink(const QString& address) { openAndReport(this, address); }

}  // namespace tavro

#include "moc_link_opener.cpp"
