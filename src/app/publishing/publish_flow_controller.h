#pragma once
// The publish flow of the chat screen, behind every publish button: a guest
// gets the account sheet (no request); a live creation opens its publication
// sheet; an outdated one is republished (no name) and the sheet opens in its
// up-to-date form; a first publication goes through the site-name step.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavro {

class ChatController;

class PublishFlowController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)

 public:
  explicit PublishFlowController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);

  /// The publish button of the reply with that server id was pressed.
  Q_INVOKABLE void start(const QString& messageId);
  /// The site-name step closed with a result.
  Q_INVOKABLE void stepFinished(const QString& messageKey, bool accountRequired);

 signals:
  void chatChanged();
  void accountSheetRequested();
  void nameStepRequested(const QString& messageKey);
  void sheetRequested(const QString& messageKey, bool celebrate, bool updated);

 private:
  QCoro::Task<> republish(QString messageId, QString messageKey);

  QPointer<ChatController> chat_;
};

}  // namespace tavro
