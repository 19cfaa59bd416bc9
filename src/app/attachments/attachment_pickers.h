#pragma once
// Every way a file enters the composer: the replaceable pickers (the QML file
// dialog on the desktop; camera and galleries have no desktop backend and
// give nothing), dropped files, and the words for refused files.

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "attachments/attachment_policy.h"

namespace tavro {

class AppLocalizations;
class ComposerAttachments;

enum class AttachmentSource { files, photos, camera };
enum class MediaSource { files, gallery };

/// (source, max, images) → the chosen files.
using AttachmentPicker = std::function<QCoro::Task<QList<PickedFile>>(AttachmentSource, int, bool)>;
/// (source, max, audio) → the chosen files.
using MediaPicker = std::function<QCoro::Task<QList<PickedFile>>(MediaSource, int, bool)>;

/// The process-wide pickers; tests put their own in place.
AttachmentPicker& attachmentPicker();
MediaPicker& mediaPicker();

/// Extensions the document picker offers (lower case, no dot).
QStringList documentPickerExtensions(bool images);
/// Extensions the media picker offers.
QStringList mediaPickerExtensions(bool audio);

/// Local files as picked files: size from the file system, nothing read;
/// folders and entries that are not files are skipped.
QList<PickedFile> pickedLocalFiles(const QList<QUrl>& urls);

/// The words for one refused file.
QString rejectionMessage(const AppLocalizations& l10n, const AttachmentRejection& rejection);
/// The words for a pick's refusals: "too many" once, at most three texts, one per line.
QString rejectionsText(const AppLocalizations& l10n, const QList<AttachmentRejection>& rejections);
/// Hands the files over and shows the refusals in one snack message.
void addAttachments(ComposerAttachments& attachments, const QList<PickedFile>& files);

}  // namespace tavro
