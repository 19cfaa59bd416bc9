#pragma once
// The views' entry for opening addresses: service and reply addresses go
// through openServiceLink, and a refusal or a failure comes back as the
// message to show (`linkOpenFailed` with the address). QML singleton
// "LinkOpener".

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace tavro {

class LinkOpener : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // No default argument: the engine must take the instance from create().
  explicit LinkOpener(QObject* parent);
  static LinkOpener* create(QQmlEngine*, QJSEngine*);

  /// An address from the service or from a reply: only http, https and
  /// mailto leave; anything else ends in `failed`.
  Q_INVOKABLE void openServiceLink(const QString& address);

 signals:
  /// The snack message for an address that did not open.
  void failed(const QString& message);
};

}  // namespace tavro
