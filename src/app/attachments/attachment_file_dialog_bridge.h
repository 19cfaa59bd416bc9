#pragma once
// The link between the attachment pickers and the QML file dialog
// (AttachmentFileDialog.qml, placed in the main window). Without that dialog
// (tests, tools) nothing is picked.

#include <QList>
#include <QStringList>
#include <QUrl>

#include "util/qml_dialog_bridge.h"

namespace tavro {

/// The dialog's filter for these extensions, named by them: "PNG, JPG (*.png
/// *.jpg)". A filter without its name in front is not applied by every dialog.
QString fileDialogNameFilter(const QStringList& extensions);
/// Where the dialog opens: the pictures folder when only pictures are asked
/// for, else the documents folder; the home folder when that one is missing.
QUrl fileDialogStartFolder(const QStringList& extensions);

class AttachmentFileDialogBridge : public QmlDialogBridge, public QmlDialogSingleton<AttachmentFileDialogBridge> {
  Q_OBJECT
  QML_NAMED_ELEMENT(AttachmentFiles)
  QML_SINGLETON

 public:
  // No default argument: Qt 6.4 would build the singleton itself.
  explicit AttachmentFileDialogBridge(QObject* parent);

  /// The dialog's choice (empty when cancelled).
  Q_INVOKABLE void answer(const QList<QUrl>& files);
  Q_INVOKABLE void cancel() { answer({}); }

  /// Opens the dialog on these extensions; the chosen files, none when
  /// cancelled or when no dialog is attached.
  QCoro::Task<QList<QUrl>> ask(QStringList extensions);

 signals:
  /// The dialog opens with this name filter, in that folder.
  void requested(const QStringList& nameFilters, const QUrl& folder);
  void answered(const QList<QUrl>& files);
};

}  // namespace tavro
