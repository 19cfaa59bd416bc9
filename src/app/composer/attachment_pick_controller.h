#pragma once
// What the composer's attach menu and the drop zone call: open a picker for
// the free places of a set of pending attachments, or hand over dropped
// files, and show what was refused.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "attachments/composer_attachments.h"
#include "chat/chat_controller.h"

namespace tavro {


class AttachmentPickController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The chat state: its composer's attachments, its guest flag and its
  /// uploads switch (a project page sets `attachments` instead).
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The pending attachments that picked and dropped files go to.
  Q_PROPERTY(tavro::ComposerAttachments* attachments READ attachments WRITE setAttachments NOTIFY attachmentsChanged)
  /// A guest is told to create an account instead (the upsell).
  Q_PROPERTY(bool guest READ guest WRITE setGuest NOTIFY guestChanged)

 public:
  enum Source { Files, Photos, Camera };
  Q_ENUM(Source)
  enum Media { MediaFiles, MediaGallery };
  Q_ENUM(Media)

  explicit AttachmentPickController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  ComposerAttachments* attachments() const { return attachments_; }
  void setAttachments(ComposerAttachments* attachments);
  bool guest() const { return guest_; }
  void setGuest(bool guest);

  /// Opens the document or photo picker (`attachTooMany` instead when full).
  Q_INVOKABLE void pick(tavro::AttachmentPickController::Source source);
  /// Opens the video (and audio) picker.
  Q_INVOKABLE void pickMedia(tavro::AttachmentPickController::Media source);
  /// Dropped items: folders skipped, sizes read from the file system. False
  /// when no file remained (nothing is called).
  Q_INVOKABLE bool drop(const QList<QUrl>& urls);

 signals:
  void chatChanged();
  void attachmentsChanged();
  void guestChanged();
  /// A guest dropped files or opened the menu: show the upsell sheet.
  void upsellRequested();

 private:
  QCoro::Task<> pickInto(bool media, int source);

  QPointer<ChatController> chat_;
  QPointer<ComposerAttachments> attachments_;
  bool guest_ = false;
};

}  // namespace tavro
