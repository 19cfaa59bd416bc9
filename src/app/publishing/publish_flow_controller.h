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
#include "chat/message_list_model.h"
#include "chat/publications_controller.h"

namespace tavro {


class PublishFlowController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("chat/message_list_model.h")
  Q_MOC_INCLUDE("chat/publications_controller.h")
  /// The chat state's sites.
  Q_PROPERTY(tavro::PublicationsController* publications READ publications WRITE setPublications NOTIFY
                 publicationsChanged)
  /// The open conversation's messages, where the creations are found.
  Q_PROPERTY(tavro::MessageListModel* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  /// The account is a guest's: the account sheet instead of a request.
  Q_PROPERTY(bool guest READ guest WRITE setGuest NOTIFY guestChanged)

 public:
  explicit PublishFlowController(QObject* parent = nullptr);

  PublicationsController* publications() const { return publications_; }
  void setPublications(PublicationsController* publications);
  MessageListModel* messages() const { return messages_; }
  void setMessages(MessageListModel* messages);
  bool guest() const { return guest_; }
  void setGuest(bool guest);

  /// The publish button of the reply with that server id was pressed.
  Q_INVOKABLE void start(const QString& messageId);
  /// The site-name step closed with a result.
  Q_INVOKABLE void stepFinished(const QString& messageKey, bool accountRequired);

 signals:
  void publicationsChanged();
  void messagesChanged();
  void guestChanged();
  void accountSheetRequested();
  void nameStepRequested(const QString& messageKey);
  void sheetRequested(const QString& messageKey, bool celebrate, bool updated);

 private:
  QCoro::Task<> republish(QString messageId, QString messageKey);

  QPointer<PublicationsController> publications_;
  QPointer<MessageListModel> messages_;
  bool guest_ = false;
};

}  // namespace tavro
