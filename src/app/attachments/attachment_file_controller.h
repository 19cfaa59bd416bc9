#pragma once
// Saving and opening one stored file from a view: a generated document card
// (save, then "Open" on the saved copy), a generated video card and a sent
// attachment's chip (a temporary link in the browser for media, else save).

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "api/api_client.h"
#include "models/generated_files.h"

class QQuickItem;

namespace tavro {


/// Whether a saved copy may be opened with "Open": only documents of a known
/// family, judged by the saved name's own extension, so that a script or
/// program saved from a reply is never started.
bool openableSavedDocument(const QString& savedPath);

class AttachmentFileController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The meta-object code needs the item whole; this header only names it.
  Q_MOC_INCLUDE(<QQuickItem>)

  /// The client that downloads.
  Q_PROPERTY(tavro::ApiClient* api READ api WRITE setApi NOTIFY apiChanged)
  /// The upload's id.
  Q_PROPERTY(QString uploadId READ uploadId WRITE setUploadId NOTIFY fileChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY fileChanged)
  /// The name as shown: controls and bidirectional overrides made visible.
  Q_PROPERTY(QString shownName READ shownName NOTIFY fileChanged)
  /// Empty when unknown.
  Q_PROPERTY(QString mime READ mime WRITE setMime NOTIFY fileChanged)
  /// Bytes; below 0 when unknown.
  Q_PROPERTY(qint64 size READ size WRITE setSize NOTIFY fileChanged)
  /// The attachment's kind key ("image", "pdf", "text", "document", "video", "audio").
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY fileChanged)
  /// The document family (a Family value).
  Q_PROPERTY(int family READ family NOTIFY fileChanged)
  /// The family's icon, a TavroIcon name.
  Q_PROPERTY(QString familyGlyph READ familyGlyph NOTIFY fileChanged)
  /// The media kind's icon (a movie for video, an equaliser for audio);
  /// empty for other kinds, whose views draw their own glyph.
  Q_PROPERTY(QString mediaGlyph READ mediaGlyph NOTIFY fileChanged)
  /// Saving goes through a share sheet (`sharesFiles`): "Share or save" and
  /// the share symbol instead of "Download" and its glyph.
  Q_PROPERTY(bool sharesFiles READ sharesFiles CONSTANT)
  /// The family's fixed accent; invalid for those drawn in the theme's icon colour.
  Q_PROPERTY(QColor accent READ accent NOTIFY fileChanged)
  /// The family's label, then " · " and the size when known.
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY fileChanged)
  /// The kind's label, then " · " and the size when known (chips).
  Q_PROPERTY(QString kindLine READ kindLine NOTIFY fileChanged)
  /// "Play the video" line: the name, then " · " and the size when known.
  Q_PROPERTY(QString sizedName READ sizedName NOTIFY fileChanged)
  /// A save or link request runs; taps are ignored meanwhile.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  enum Family { Word, Excel, PowerPoint, Pdf, Csv, Markdown, Text, Other };
  Q_ENUM(Family)

  explicit AttachmentFileController(QObject* parent = nullptr);

  ApiClient* api() const { return api_; }
  void setApi(ApiClient* api);
  QString uploadId() const { return uploadId_; }
  void setUploadId(const QString& value);
  QString name() const { return name_; }
  void setName(const QString& value);
  QString mime() const { return mime_; }
  void setMime(const QString& value);
  qint64 size() const { return size_; }
  void setSize(qint64 value);
  QString kind() const { return kind_; }
  void setKind(const QString& value);
  int family() const;
  QString familyGlyph() const;
  QString mediaGlyph() const;
  bool sharesFiles() const;
  QColor accent() const;
  QString subtitle() const;
  QString kindLine() const;
  QString shownName() const;
  QString sizedName() const;
  bool busy() const { return busy_; }

  /// Generated document: downloads it and saves it; "Open" follows a saved copy.
  Q_INVOKABLE void saveGenerated(QQuickItem* anchor);
  /// Video or audio: opens a temporary link in the browser.
  Q_INVOKABLE void openLink();
  /// A sent attachment's chip: media open a link, other files are saved.
  Q_INVOKABLE void download(QQuickItem* anchor);

 signals:
  void apiChanged();
  void fileChanged();
  void busyChanged();

 private:
  GeneratedFile generated() const;
  std::optional<QString> sizeText() const;
  void setBusy(bool busy);
  QCoro::Task<> runSave(bool generatedFile, std::optional<QRectF> origin);
  QCoro::Task<> runLink();

  QPointer<ApiClient> api_;
  QString uploadId_;
  QString name_;
  QString mime_;
  qint64 size_ = -1;
  QString kind_;
  bool busy_ = false;
};

}  // namespace tavro
