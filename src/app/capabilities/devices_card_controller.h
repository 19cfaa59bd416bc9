#pragma once
// The account page's signed-in devices card: the devices with their kind and
// last activity, signing out one other device, and the count of the others.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

#include "services/connected_device_list_model.h"
#include "services/session_controller.h"

namespace tavro {


class DevicesCardController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY viewChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY viewChanged)
  /// The failure text while no list is loaded.
  Q_PROPERTY(QString failureText READ failureText NOTIFY viewChanged)
  /// The id of the device being signed out; empty for none.
  Q_PROPERTY(QString busyDevice READ busyDevice NOTIFY viewChanged)
  /// The sign-out-others row's subtitle (empty until loaded) and whether it is usable.
  Q_PROPERTY(QString othersText READ othersText NOTIFY viewChanged)
  Q_PROPERTY(bool othersEnabled READ othersEnabled NOTIFY viewChanged)
  Q_PROPERTY(tavro::ConnectedDeviceListModel* devices READ devices CONSTANT)
  /// Says under the devices that the list was cut; empty when whole.
  Q_PROPERTY(QString cutNote READ cutNote NOTIFY viewChanged)

 public:
  explicit DevicesCardController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  bool loaded() const { return loaded_; }
  bool loading() const { return loading_; }
  QString failureText() const;
  QString busyDevice() const { return busy_.value_or(QString()); }
  QString othersText() const;
  bool othersEnabled() const { return !loaded_ || otherCount() > 0; }
  ConnectedDeviceListModel* devices() const { return devices_; }
  QString cutNote() const;
  int otherCount() const;

  /// The device's name as shown ("Unknown device" when blank).
  Q_INVOKABLE static QString displayName(const QString& name);
  /// The kind and the last use (else creation) joined by " · ".
  Q_INVOKABLE static QString detailLine(bool isWeb, const QDateTime& lastUsedAt, const QDateTime& createdAt);
  /// "globe", "phone" or "monitor".
  Q_INVOKABLE static QString glyphFor(const QString& name, bool isWeb);
  Q_INVOKABLE QString signOutBody(const QString& name) const;

  Q_INVOKABLE void load();
  /// After the person confirmed.
  Q_INVOKABLE void signOut(const QString& deviceId);
  QCoro::Task<> loadTask();
  QCoro::Task<> signOutTask(QString deviceId);

 signals:
  void sessionChanged();
  void viewChanged();

 private:
  QPointer<SessionController> session_;
  ConnectedDeviceListModel* devices_;
  bool loaded_ = false;
  bool cut_ = false;
  bool loading_ = false;
  std::optional<QString> error_;
  std::optional<QString> busy_;
};

}  // namespace tavro
