#pragma once
// The connector authorization under way in the browser for one chat state
// (it hangs on the state's conversation list, whose client it uses).
// It lives above the connectors page: a page opened again while the person is
// still in the browser shows the same pending row with its way to cancel, and
// every page shown when it ends reloads. At most one runs at a time.

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "connectors/connector_auth.h"

namespace tavro {

class ConversationListController;

class ConnectorAuthorization : public QObject {
  Q_OBJECT

 public:
  /// The one of that chat state's list, made on first use and gone with it.
  static ConnectorAuthorization* of(ConversationListController* conversations);

  /// The key of the run under way (a connector's id, a server's id or
  /// "mcp-new"); empty when none.
  const QString& pendingKey() const { return pendingKey_; }

  /// Runs the browser step, then trades the code, under `key`; true when the
  /// service took the code. Its outcome (`successText` on success, the
  /// failure's text otherwise, nothing for a cancel) shows only while a
  /// followed page lives. Other failures propagate after the key is cleared.
  QCoro::Task<bool> run(QString key, QString successText, ConnectorAuth::ObtainUrl obtainUrl);
  /// Ends the wait in the browser as if the person had cancelled.
  void cancel();
  /// A connectors page shows this state for as long as it lives.
  void follow(QObject* page);

 signals:
  void pendingKeyChanged();
  /// A run ended, whatever its outcome; the pages shown reload.
  void ended(const QString& key, bool ok);

 private:
  explicit ConnectorAuthorization(ConversationListController* conversations);
  bool followed() const;
  void setPendingKey(const QString& key);

  QPointer<ConversationListController> conversations_;
  QString pendingKey_;
  /// Set by a cancel of the run under way; shared with its address source.
  std::shared_ptr<bool> cancelled_;
  QList<QPointer<QObject>> pages_;
};

}  // namespace tavro
