#pragma once
// The Android upload key of one app: its two faces (no key: create or
// import; a key: origin, download, fingerprints, replace), the creation
// with its dialog and the download through the browser. The import form
// is `KeystoreImportController`.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include "store_builds/store_build_controller.h"

namespace tavro {

/// Fetches the key's download address and opens it in the browser; the
/// outcome is told in the snack bar while `owner` lives.
QCoro::Task<> downloadKeystore(QPointer<StoreBuildController> controller, QString appId, QPointer<QObject> owner);

class KeystoreSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller WRITE setController NOTIFY targetChanged)
  Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY targetChanged)
  // The key's view, worked out again when the app's key changes.
  Q_PROPERTY(bool hasKey READ hasKey NOTIFY keyChanged)
  Q_PROPERTY(QString originText READ originText NOTIFY keyChanged)
  Q_PROPERTY(QString alias READ alias NOTIFY keyChanged)
  Q_PROPERTY(QString sha1 READ sha1 NOTIFY keyChanged)
  Q_PROPERTY(QString sha256 READ sha256 NOTIFY keyChanged)
  /// A creation runs, until its dialog closes.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  explicit KeystoreSectionController(QObject* parent = nullptr);

  StoreBuildController* controller() const { return controller_; }
  void setController(StoreBuildController* controller);
  QString appId() const { return appId_; }
  void setAppId(const QString& appId);
  bool hasKey() const { return key_.has_value(); }
  QString originText() const;
  QString alias() const { return key_ ? key_->alias() : QString(); }
  QString sha1() const { return key_ ? key_->sha1() : QString(); }
  QString sha256() const { return key_ ? key_->sha256() : QString(); }
  bool busy() const { return busy_; }

  /// Creates a key (replacing it when asked), then shows the created-key dialog until it closes.
  QCoro::Task<> generate(bool replace);
  Q_INVOKABLE void requestGenerate(bool replace = false);
  Q_INVOKABLE void requestDownload();
  /// The created-key dialog closed; `download` when its download button closed it.
  Q_INVOKABLE void createdDialogClosed(bool download);
  /// The replacement dialog's answer: "generate", "import" or nothing.
  Q_INVOKABLE void replaceAnswered(const QString& answer);
  /// The import sheet closed; `imported` after a successful import.
  Q_INVOKABLE void importClosed(bool imported);

 signals:
  void targetChanged();
  void keyChanged();
  void busyChanged();
  /// Show the created-key dialog; answer with `createdDialogClosed`.
  void createdDialogRequested();
  /// Open the import sheet, replacing the key or not; answer with `importClosed`.
  void importRequested(bool replace);
  void createdDialogDone();

 private:
  void refresh();
  void setBusy(bool busy);

  QPointer<StoreBuildController> controller_;
  QMetaObject::Connection changes_;
  QString appId_;
  std::optional<storebuild::BuildKeystore> key_;
  bool busy_ = false;
};

}  // namespace tavro
