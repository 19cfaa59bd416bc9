#pragma once
// What the publish button of a creation's workspace shows: nothing while the
// creation is written or has no id on the service, the live chip once it is
// online, else "Publish" or "Update" (with a spinner while republishing).

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

namespace tavro {

class ChatController;

class PublishButtonController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The creation's message on the service; empty while it has none.
  Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY messageIdChanged)
  /// The creation's version, compared with a publication that names no message.
  Q_PROPERTY(int version READ version WRITE setVersion NOTIFY versionChanged)
  /// The creation is still being written.
  Q_PROPERTY(bool writing READ writing WRITE setWriting NOTIFY writingChanged)
  /// The button or the chip is drawn at all. With the fields below, one
  /// notification: they follow from the same creation and publication.
  Q_PROPERTY(bool shown READ shown NOTIFY stateChanged)
  Q_PROPERTY(tavro::PublishButtonController::Status status READ status NOTIFY stateChanged)
  /// A republication of this creation runs.
  Q_PROPERTY(bool publishing READ publishing NOTIFY stateChanged)
  Q_PROPERTY(QString label READ label NOTIFY stateChanged)
  Q_PROPERTY(QString shortLabel READ shortLabel NOTIFY stateChanged)
  /// The status's tooltip (the live chip's carries the address).
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY stateChanged)
  /// The publication's address without its scheme; empty unless live.
  Q_PROPERTY(QString address READ address NOTIFY stateChanged)

 public:
  enum class Status { Unpublished, Live, Outdated };
  Q_ENUM(Status)

  explicit PublishButtonController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  const QString& messageId() const { return messageId_; }
  void setMessageId(const QString& messageId);
  int version() const { return version_; }
  void setVersion(int version);
  bool writing() const { return writing_; }
  void setWriting(bool writing);
  bool shown() const;
  Status status() const;
  bool publishing() const;
  QString label() const;
  QString shortLabel() const;
  QString tooltip() const;
  QString address() const;

 signals:
  void chatChanged();
  void messageIdChanged();
  void versionChanged();
  void writingChanged();
  void stateChanged();

 private:
  QPointer<ChatController> chat_;
  QString messageId_;
  int version_ = 0;
  bool writing_ = false;
};

}  // namespace tavro
