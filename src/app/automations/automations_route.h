#pragma once
// The way from a reply's automation card to the tasks page: the card asks,
// the chat screen (which owns the pages) answers by pushing the page.
// App-wide; QML singleton "AutomationsRoute".

#include <QtQml/qqmlregistration.h>

#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace tavro {

class AutomationsRoute : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  /// Someone answers `manageRequested`: until then the cards offer no button.
  Q_PROPERTY(bool answered READ answered NOTIFY answeredChanged)

 public:
  // No default argument: the engine must take the instance from create().
  explicit AutomationsRoute(QObject* parent);
  static AutomationsRoute* instance();
  static AutomationsRoute* create(QQmlEngine*, QJSEngine*);

  bool answered() const { return listeners_ > 0; }
  Q_INVOKABLE void requestManage() { emit manageRequested(); }

 signals:
  void answeredChanged();
  /// The tasks page is asked for.
  void manageRequested();

 protected:
  void connectNotify(const QMetaMethod& signal) override;
  void disconnectNotify(const QMetaMethod& signal) override;

 private:
  int listeners_ = 0;
};

}  // namespace tavro
