#pragma once
// The publication sheet of one creation: the live address with copy, share
// and open, the QR code, the change of address in place, the update of an
// outdated site, the hosting partner and the unpublish. It reads the
// publication from the chat state, so every change there redraws it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/creation.h"
#include "models/publication.h"
#include "publishing/site_name_controller.h"
#include "util/clock.h"
#include "chat/message_list_model.h"
#include "chat/publications_controller.h"

class QQuickItem;

namespace tavro {


class PublicationSheetController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The meta-object code needs the item whole; this header only names it.
  Q_MOC_INCLUDE(<QQuickItem>)
  Q_MOC_INCLUDE("chat/message_list_model.h")
  Q_MOC_INCLUDE("chat/publications_controller.h")
  /// The chat state's sites.
  Q_PROPERTY(tavro::PublicationsController* publications READ publications WRITE setPublications NOTIFY
                 sourceChanged)
  /// The open conversation's messages, where the creation is found.
  Q_PROPERTY(tavro::MessageListModel* messages READ messages WRITE setMessages NOTIFY sourceChanged)
  Q_PROPERTY(QString messageKey READ messageKey WRITE setMessageKey NOTIFY sourceChanged)
  /// From the opener; a successful update in the sheet turns both on.
  Q_PROPERTY(bool celebrate READ celebrate WRITE setCelebrate NOTIFY headerChanged)
  Q_PROPERTY(bool updated READ updated WRITE setUpdated NOTIFY headerChanged)
  /// Grows with each update in the sheet: the seal plays again.
  Q_PROPERTY(int sealGeneration READ sealGeneration NOTIFY headerChanged)
  Q_PROPERTY(QString title READ title NOTIFY headerChanged)
  // What the publication shows; one notification for all of them.
  Q_PROPERTY(bool hasPublication READ hasPublication NOTIFY publicationChanged)
  Q_PROPERTY(QString creationTitle READ creationTitle NOTIFY publicationChanged)
  Q_PROPERTY(QString versionText READ versionText NOTIFY publicationChanged)
  Q_PROPERTY(bool outdated READ outdated NOTIFY publicationChanged)
  /// The full address (with its scheme), for the QR code and the clipboard.
  Q_PROPERTY(QString url READ url NOTIFY publicationChanged)
  Q_PROPERTY(QString displayUrl READ displayUrl NOTIFY publicationChanged)
  Q_PROPERTY(bool hasNamedAddress READ hasNamedAddress NOTIFY publicationChanged)
  Q_PROPERTY(QString domain READ domain NOTIFY publicationChanged)
  Q_PROPERTY(QString unpublishBody READ unpublishBody NOTIFY publicationChanged)
  Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
  Q_PROPERTY(bool republishing READ republishing NOTIFY busyChanged)
  Q_PROPERTY(bool unpublishing READ unpublishing NOTIFY busyChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY busyChanged)
  Q_PROPERTY(bool downloading READ downloading NOTIFY busyChanged)
  /// The message id whose archive "Download the .zip" saves; empty when none.
  Q_PROPERTY(QString downloadMessageId READ downloadMessageId NOTIFY publicationChanged)
  // Rename mode: the field's state while it is open.
  Q_PROPERTY(tavro::SiteNameController* names READ names NOTIFY renameChanged)
  Q_PROPERTY(QString renameError READ renameError NOTIFY renameChanged)
  /// "The old address … no longer works."; empty when none.
  Q_PROPERTY(QString oldAddressNote READ oldAddressNote NOTIFY oldAddressChanged)
  /// The hosting partner's name; empty when there is none.
  Q_PROPERTY(QString partnerName READ partnerName NOTIFY partnerChanged)

 public:
  explicit PublicationSheetController(QObject* parent = nullptr);
  ~PublicationSheetController() override;

  PublicationsController* publications() const { return publications_; }
  void setPublications(PublicationsController* publications);
  MessageListModel* messages() const { return messages_; }
  void setMessages(MessageListModel* messages);
  const QString& messageKey() const { return messageKey_; }
  void setMessageKey(const QString& key);
  bool celebrate() const { return celebrate_; }
  void setCelebrate(bool celebrate);
  bool updated() const { return updated_; }
  void setUpdated(bool updated);
  int sealGeneration() const { return sealGeneration_; }
  QString title() const;
  bool hasPublication() const { return shown_.has_value(); }
  QString creationTitle() const;
  QString versionText() const;
  bool outdated() const;
  QString url() const { return shown_ ? shown_->url() : QString(); }
  QString displayUrl() const { return shown_ ? shown_->displayUrl() : QString(); }
  bool hasNamedAddress() const { return shown_ && shown_->hasNamedAddress(); }
  QString domain() const { return shown_ ? shown_->domain() : QString(); }
  QString unpublishBody() const;
  bool copied() const { return copied_; }
  bool republishing() const { return republishing_; }
  bool unpublishing() const { return unpublishing_; }
  bool saving() const { return saving_; }
  bool downloading() const { return downloading_; }
  QString downloadMessageId() const;
  SiteNameController* names() const { return names_; }
  const QString& renameError() const { return renameError_; }
  QString oldAddressNote() const;
  QString partnerName() const;

  /// Puts the full address on the clipboard; "Link copied" for 2 s.
  Q_INVOKABLE void copy();
  /// On this desktop sharing copies the link.
  Q_INVOKABLE void share() { copy(); }
  Q_INVOKABLE void open();
  Q_INVOKABLE void openPartner();
  /// Publishes the viewed creation again under the present address.
  Q_INVOKABLE void republish();
  /// After the person confirmed.
  Q_INVOKABLE void unpublish();
  /// Saves the project's archive ("Download the .zip"), anchored at the button.
  Q_INVOKABLE void download(QQuickItem* anchor = nullptr);
  Q_INVOKABLE void startRename();
  Q_INVOKABLE void saveName();
  Q_INVOKABLE void endRename();

 signals:
  void sourceChanged();
  void headerChanged();
  void publicationChanged();
  void copiedChanged();
  void busyChanged();
  void renameChanged();
  void oldAddressChanged();
  void partnerChanged();
  /// The site went offline: the sheet closes.
  void closeRequested();

 private:
  void follow();
  std::optional<Creation> creation() const;
  QCoro::Task<> runRepublish(QString messageId);
  QCoro::Task<> runUnpublish(Publication publication);
  QCoro::Task<> runRename(Publication publication, QString name);
  QCoro::Task<> openAddress(QString address);
  QCoro::Task<> runDownload(QString messageId, QString title, std::optional<QRectF> origin);
  void setCopied(bool copied);
  void setBusy(bool& flag, bool value);

  QPointer<PublicationsController> publications_;
  QPointer<MessageListModel> messages_;
  QString messageKey_;
  std::optional<Publication> shown_;
  bool celebrate_ = false;
  bool updated_ = false;
  int sealGeneration_ = 0;
  bool copied_ = false;
  std::unique_ptr<Timer> copyTimer_;
  bool republishing_ = false;
  bool unpublishing_ = false;
  bool saving_ = false;
  bool downloading_ = false;
  QPointer<SiteNameController> names_;
  QString renameError_;
  std::optional<QString> oldAddress_;
};

}  // namespace tavro
