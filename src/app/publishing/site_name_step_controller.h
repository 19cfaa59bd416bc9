#pragma once
// The site-name step before a first publication: the name field's state,
// the publication under the chosen name, and what the step closes with.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "publishing/site_name_controller.h"

namespace tavro {

class ChatController;

class SiteNameStepController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY sourceChanged)
  /// The local key of the reply whose creation is published.
  Q_PROPERTY(QString messageKey READ messageKey WRITE setMessageKey NOTIFY sourceChanged)
  /// Made once both are set; owned by this controller.
  Q_PROPERTY(tavro::SiteNameController* names READ names NOTIFY sourceChanged)
  Q_PROPERTY(QString title READ title NOTIFY sourceChanged)
  /// The publishing domain shown after the name.
  Q_PROPERTY(QString domain READ domain CONSTANT)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  /// The error line under the field; empty when none.
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)

 public:
  explicit SiteNameStepController(QObject* parent = nullptr);
  ~SiteNameStepController() override;

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  const QString& messageKey() const { return messageKey_; }
  void setMessageKey(const QString& key);
  SiteNameController* names() const { return names_; }
  QString title() const;
  QString domain() const;
  bool busy() const { return busy_; }
  const QString& error() const { return error_; }

  /// Publishes under the field's name (the publish button, Enter).
  Q_INVOKABLE void submit();

 signals:
  void sourceChanged();
  void busyChanged();
  void errorChanged();
  /// Published (`accountRequired` false) or the service wants an account.
  void finished(bool accountRequired);

 private:
  void restart();
  void makeNames();
  void setBusy(bool busy);
  void setError(const QString& error);
  QCoro::Task<> publish(QString messageId, QString name);

  QPointer<ChatController> chat_;
  QString messageKey_;
  QPointer<SiteNameController> names_;
  QString lastSeen_;
  bool busy_ = false;
  QString error_;
};

}  // namespace tavro
