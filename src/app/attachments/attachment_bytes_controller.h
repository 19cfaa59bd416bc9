#pragma once
// Loading an upload's bytes for a view (through the shared preview cache),
// and the QML object a thumbnail, a generated picture or the viewer uses.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "api/api_client.h"
#include "models/attachment.h"

namespace tavro {

class ApiClient;

/// The preview cache's bytes, else the download (images go into the cache).
/// Throws ApiException.
QCoro::Task<QByteArray> loadAttachmentBytes(ApiClient& api, Attachment attachment);

class AttachmentBytesController : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("api/api_client.h")
  QML_ELEMENT

  /// The client that downloads.
  Q_PROPERTY(tavro::ApiClient* api READ api WRITE setApi NOTIFY apiChanged)
  /// The upload's id.
  Q_PROPERTY(QString uploadId READ uploadId WRITE setUploadId NOTIFY uploadIdChanged)
  /// Whether the upload is an image (images go into the preview cache).
  Q_PROPERTY(bool image READ image WRITE setImage NOTIFY imageChanged)
  /// The bytes once loaded; empty before.
  Q_PROPERTY(QByteArray bytes READ bytes NOTIFY bytesChanged)
  /// Bytes are there (QML reads this rather than the byte array's length).
  Q_PROPERTY(bool loaded READ loaded NOTIFY bytesChanged)
  /// The service refused the download: the broken look, no tap.
  Q_PROPERTY(bool broken READ broken NOTIFY brokenChanged)

 public:
  explicit AttachmentBytesController(QObject* parent = nullptr);

  ApiClient* api() const { return api_; }
  void setApi(ApiClient* api);
  QString uploadId() const { return uploadId_; }
  void setUploadId(const QString& uploadId);
  bool image() const { return image_; }
  void setImage(bool image);
  QByteArray bytes() const { return bytes_; }
  bool loaded() const { return !bytes_.isEmpty(); }
  bool broken() const { return broken_; }

 signals:
  void apiChanged();
  void uploadIdChanged();
  void imageChanged();
  void bytesChanged();
  void brokenChanged();

 private:
  void startLoading();
  QCoro::Task<> load(QString uploadId);

  QPointer<ApiClient> api_;
  QString uploadId_;
  bool image_ = true;
  QByteArray bytes_;
  bool broken_ = false;
  int generation_ = 0;
};

}  // namespace tavro
