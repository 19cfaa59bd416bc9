#pragma once
// The store accounts screen: the linked accounts of each store as lists,
// and per row one operation at a time (verify again, remove), whose
// outcomes are told through `Notices`. Everything else lives in the hub's
// StoreBuildController, which outlives the screen.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include "store_builds/store_build_controller.h"
#include "store_builds/store_account_list_model.h"

namespace tavro {

class StoreAccountsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The hub's state.
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller WRITE setController NOTIFY controllerChanged)
  /// The App Store Connect keys, in the hub's order.
  Q_PROPERTY(tavro::StoreAccountListModel* appleAccounts READ appleAccounts CONSTANT)
  /// The Google Play service accounts, in the hub's order.
  Q_PROPERTY(tavro::StoreAccountListModel* googleAccounts READ googleAccounts CONSTANT)
  /// The ids of the rows running an operation.
  Q_PROPERTY(QStringList busyIds READ busyIds NOTIFY busyChanged)

 public:
  explicit StoreAccountsController(QObject* parent = nullptr);

  StoreBuildController* controller() const { return controller_; }
  void setController(StoreBuildController* controller);
  StoreAccountListModel* appleAccounts() const { return apple_; }
  StoreAccountListModel* googleAccounts() const { return google_; }
  QStringList busyIds() const { return QStringList(busy_.begin(), busy_.end()); }

  /// "Connected", "Refused" or "Not checked".
  Q_INVOKABLE QString statusText(const QString& statusKey) const;
  /// "ok", "danger" or "muted".
  Q_INVOKABLE QString statusTone(const QString& statusKey) const;
  /// "Checked on …", empty when never checked.
  Q_INVOKABLE QString checkedText(const QDateTime& checkedAt) const;
  /// The label, else the store's section title.
  Q_INVOKABLE QString rowTitle(const QString& label, const QString& kind) const;
  Q_INVOKABLE QString deleteBody(const QString& label) const;

  /// The store verifies the account again.
  Q_INVOKABLE void check(const QString& accountId);
  /// Removes the account; the screen confirmed first.
  Q_INVOKABLE void remove(const QString& accountId);
  QCoro::Task<> checkTask(QString accountId);
  QCoro::Task<> removeTask(QString accountId);

 signals:
  void controllerChanged();
  void busyChanged();

 private:
  void refresh();
  void setBusy(const QString& id, bool busy);

  QPointer<StoreBuildController> controller_;
  QMetaObject::Connection changes_;
  StoreAccountListModel* apple_;
  StoreAccountListModel* google_;
  QSet<QString> busy_;
};

}  // namespace tavro
