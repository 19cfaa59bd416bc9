#pragma once
// What the publish button of a creation's workspace shows: nothing while the
// creation is written or has no id on the service, the live chip once it is
// online, else "Publish" or "Update" (with a spinner while republishing).

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include "chat/publications_controller.h"

namespace tavro {


class PublishButtonController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("chat/publications_controller.h")
  /// The chat state's sites.
  Q_PROPERTY(tavro::PublicationsController* publications READ publications WRITE setPublications NOTIFY
                 publicationsChanged)
  /// The account is a guest's: nothing shows as published.
  Q_PROPERTY(bool guest READ guest WRITE setGuest NOTIFY guestChanged)
  /// The open conversation's id: a creation's site is looked up there when
  /// its message is not found elsewhere.
  Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY conversationIdChanged)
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

  PublicationsController* publications() const { return publications_; }
  void setPublications(PublicationsController* publications);
  bool guest() const { return guest_; }
  void setGuest(bool guest);
  const QString& conversationId() const { return conversationId_; }
  void setConversationId(const QString& conversationId);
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
  void publicationsChanged();
  void guestChanged();
  void conversationIdChanged();
  void messageIdChanged();
  void versionChanged();
  void writingChanged();
  void stateChanged();

 private:
  QPointer<PublicationsController> publications_;
  bool guest_ = false;
  QString conversationId_;
  QString messageId_;
  int version_ = 0;
  bool writing_ = false;
};

}  // namespace tavro
