#pragma once
// The link between the attachment pickers and the QML file dialog
// (AttachmentFileDialog.qml, placed in the main window). Without that dialog
// (tests, tools) nothing is picked.

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tavro {

class AttachmentFileDialogBridge : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AttachmentFiles)
  QML_SINGLETON

  /// True while a file dialog listens to the requests.
  Q_PROPERTY(bool attached READ attached WRITE setAttached NOTIFY attachedChanged)

 public:
  // No default argument: Qt 6.4 would build the singleton itself.
  explicit AttachmentFileDialogBridge(QObject* parent);
  static AttachmentFileDialogBridge* instance();
  static AttachmentFileDialogBridge* create(QQmlEngine*, QJSEngine*);

  bool attached() const { return attached_; }
  void setAttached(bool attached);

  /// The dialog's choice (empty when cancelled).
  Q_INVOKABLE void answer(const QList<QUrl>& files);
  Q_INVOKABLE void cancel() { answer({}); }

  /// Opens the dialog on these extensions; the chosen files, none when
  /// cancelled or when no dialog is attached.
  QCoro::Task<QList<QUrl>> ask(QStringList extensions);

 signals:
  /// The dialog opens with this name filter.
  void requested(const QStringList& nameFilters);
  void answered(const QList<QUrl>& files);
  void attachedChanged();

 private:
  bool attached_ = false;
};

}  // namespace tavro
