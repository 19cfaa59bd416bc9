#pragma once
// The site-name step before a first publication: the name field's state,
// the publication under the chosen name, and what the step closes with.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "publishing/site_name_controller.h"
#include "chat/conversation_list_controller.h"
#include "chat/message_list_model.h"
#include "chat/publications_controller.h"

namespace tavro {


class SiteNameStepController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("chat/conversation_list_controller.h")
  Q_MOC_INCLUDE("chat/message_list_model.h")
  Q_MOC_INCLUDE("chat/publications_controller.h")
  /// The chat state's sites, which check the name and publish.
  Q_PROPERTY(tavro::PublicationsController* publications READ publications WRITE setPublications NOTIFY
                 sourceChanged)
  /// The open conversation's messages, where the creation is found.
  Q_PROPERTY(tavro::MessageListModel* messages READ messages WRITE setMessages NOTIFY sourceChanged)
  /// The conversation list and the open conversation's id (empty for the
  /// draft): the conversation's title may start the name.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 sourceChanged)
  Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY sourceChanged)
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

  PublicationsController* publications() const { return publications_; }
  void setPublications(PublicationsController* publications);
  MessageListModel* messages() const { return messages_; }
  void setMessages(MessageListModel* messages);
  ConversationListController* conversations() const { return conversations_; }
  void setConversations(ConversationListController* conversations);
  const QString& conversationId() const { return conversationId_; }
  void setConversationId(const QString& conversationId);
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

  /// The sites and the messages are both there.
  bool hasSources() const { return publications_ && messages_; }

  QPointer<PublicationsController> publications_;
  QPointer<MessageListModel> messages_;
  QPointer<ConversationListController> conversations_;
  QString conversationId_;
  QString messageKey_;
  QPointer<SiteNameController> names_;
  QString lastSeen_;
  bool busy_ = false;
  QString error_;
};

}  // namespace tavro
