#pragma once
// The Android upload key's import sheet: the picked file, its error, the
// submission. Passwords never live here: the form's fields hand them to
// `submit`, which sends them and forgets them.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "store_builds/store_build_controller.h"

namespace tavro {

/// The import sheet's state: the picked file, its error, the submission.
class KeystoreImportController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller WRITE setController NOTIFY formChanged)
  Q_PROPERTY(QString appId MEMBER appId_ NOTIFY formChanged)
  Q_PROPERTY(bool replace MEMBER replace_ NOTIFY formChanged)
  // The form's state, worked out together.
  Q_PROPERTY(QString fileName READ fileName NOTIFY formChanged)
  Q_PROPERTY(QString fileError READ fileError NOTIFY formChanged)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY formChanged)
  Q_PROPERTY(QString submitError READ submitError NOTIFY formChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY formChanged)
  Q_PROPERTY(bool hidePasswords READ hidePasswords WRITE setHidePasswords NOTIFY formChanged)

 public:
  explicit KeystoreImportController(QObject* parent = nullptr);

  StoreBuildController* controller() const { return controller_; }
  void setController(StoreBuildController* controller);
  void setTarget(const QString& appId, bool replace);
  QString fileName() const { return fileName_; }
  QString fileError() const { return fileError_; }
  QString passwordError() const { return passwordError_; }
  QString submitError() const { return submitError_; }
  bool busy() const { return busy_; }
  bool hidePasswords() const { return hidePasswords_; }
  void setHidePasswords(bool hide);

  QCoro::Task<> pick();
  /// The passwords exactly as typed; sent, never kept.
  QCoro::Task<> submit(QString storePassword, QString keyPassword, QString alias);
  Q_INVOKABLE void requestPick();
  Q_INVOKABLE void requestSubmit(const QString& storePassword, const QString& keyPassword, const QString& alias);

 signals:
  void formChanged();
  /// The key was imported: the sheet closes with true.
  void imported();

 private:
  QPointer<StoreBuildController> controller_;
  QString appId_;
  bool replace_ = false;
  QString fileName_;
  QByteArray bytes_;
  QString fileError_;
  QString passwordError_;
  QString submitError_;
  bool busy_ = false;
  bool hidePasswords_ = true;
};

}  // namespace tavro
