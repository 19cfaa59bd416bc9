/*
 * Brings files into the composer and words the refusals. The two replaceable pickers share one
 * coroutine that asks the dialog bridge for URLs and turns them into PickedFile entries.
 * addAttachments() passes such entries to the composer and shows what it refused as one notice,
 * built by rejectionsText() from single messages.
 */
#include "attachments/attachment_pickers.h"

#include <QFileInfo>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "attachments/attachment_file_dialog_bridge.h"
#include "attachments/composer_attachments.h"
#include "attachments/file_size.h"
#include "util/shown_names.h"
#include "services/notice_controller.h"

namespace tavro {

namespace {

constexpr int kShownRejections = 3;

// A max of 0 or less means no limit here. Otherwise the list is cut to its first max entries
// without a message, and only after folders and non-local URLs have dropped out, so those do not
// use up places.
QCoro::Task<QList<PickedFile>> pickDesktopFiles(QStringList extensions, int max) {
  QCoro::Task<QList<QUrl>> asking = AttachmentFileDialogBridge::instance()->ask(std::move(extensions));
  QList<PickedFile> files = pickedLocalFiles(co_await std::move(asking));
  if (max > 0 && files.size() > max) files = files.mid(0, max);
  co_return files;
}

}  // namespace

// Returns a reference to the static function object, so assigning to the result replaces the
// picker for later callers. The default one is built on the first call.
AttachmentPicker& attachmentPicker() {
  static AttachmentPicker picker = [](AttachmentSource source, int max,
                                      bool images) -> QCoro::Task<QList<PickedFile>> {
    // Photos and the camera have no desktop backend.
    if (max < 1 || source != AttachmentSource::files) co_return QList<PickedFile>();
    // Every chosen file is handed on: extra ones are refused as too many.
    QCoro::Task<QList<PickedFile>> picking = pickDesktopFiles(documentPickerExtensions(images), 0);
    co_return co_await std::move(picking);
  };
  return picker;
}

MediaPicker& mediaPicker() {
  static MediaPicker picker = [](MediaSource source, int max, bool audio) -> QCoro::Task<QList<PickedFile>> {
    // A max below 1 must stop here, since pickDesktopFiles() would read 0 as no limit.
    if (max < 1 || source != MediaSource::files) co_return QList<PickedFile>();
    // Unlike the document picker, this one passes max on, so with a max of 2 and five chosen files
    // the last three are dropped silently.
    QCoro::Task<QList<PickedFile>> picking = pickDesktopFiles(mediaPickerExtensions(audio), max);
    co_return co_await std::move(picking);
  };
  return picker;
}

QStringList documentPickerExtensions(bool images) {
  QStringList list{QStringLiteral("pdf"), QStringLiteral("txt"),  QStringLiteral("csv"),  QStringLiteral("md"),
                   QStringLiteral("markdown"), QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("pptx"),
                   QStringLiteral("odt"), QStringLiteral("ods"),  QStringLiteral("odp")};
  // Pictures go in front of the documents, so they also come first in a filter built from this
  // list.
  if (images)
    list = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
                       QStringLiteral("gif")} +
           list;
  return list;
}

QStringList mediaPickerExtensions(bool audio) {
  QStringList list{QStringLiteral("mp4"), QStringLiteral("m4v"),  QStringLiteral("mov"), QStringLiteral("3gp"),
                   QStringLiteral("webm"), QStringLiteral("avi"), QStringLiteral("mpeg"), QStringLiteral("mpg"),
                   QStringLiteral("flv"), QStringLiteral("wmv")};
  if (audio)
    list += QStringList{QStringLiteral("mp3"), QStringLiteral("m4a"),  QStringLiteral("aac"), QStringLiteral("wav"),
                        QStringLiteral("ogg"), QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("flac"),
                        QStringLiteral("aiff"), QStringLiteral("aif"), QStringLiteral("weba")};
  return list;
}

QList<PickedFile> pickedLocalFiles(const QList<QUrl>& urls) {
  QList<PickedFile> files;
  for (const QUrl& url : urls) {
    // toLocalFile() gives an empty string for other schemes, so web URLs are left out before the
    // file system is asked.
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    // Folders are skipped; only the size is asked of the file system.
    if (!info.isFile()) continue;
    files.append({.name = info.fileName(), .file = info.absoluteFilePath(), .length = info.size()});
  }
  return files;
}

// The file name goes through shownName() before it enters a message. The limit is a count of files
// for tooMany but a number of bytes for tooLarge.
QString rejectionMessage(const AppLocalizations& l10n, const AttachmentRejection& rejection) {
  const QString name = shownName(rejection.name);
  switch (rejection.problem) {
    case AttachmentProblem::tooMany: return l10n.attachTooMany(rejection.limit.value_or(5));
    case AttachmentProblem::tooLarge: {
      // Without a limit in the rejection, the general rule for its kind applies, and without a
      // kind the rule for text.
      const qint64 limit =
          rejection.limit.value_or(AttachmentRules::maxBytesFor(rejection.kind.value_or(AttachmentKind::text)));
      return l10n.attachTooLarge(name, formatFileSize(l10n, limit));
    }
    case AttachmentProblem::unsupported: return l10n.attachUnsupported(name);
    case AttachmentProblem::legacyOffice: return l10n.attachLegacyOffice(name);
    case AttachmentProblem::empty: return l10n.attachEmpty(name);
    case AttachmentProblem::imagesUnsupported: return l10n.attachImagesUnsupported(name);
    case AttachmentProblem::mediaUnsupported: return l10n.attachMediaUnsupported(name);
  }
  // Reached only by a value outside the cases above; the switch has no default, so compilers can
  // warn when a new problem is not handled.
  return l10n.attachUnsupported(name);
}

// Repeated tooMany entries are dropped before the cut to kShownRejections, so they take one place
// at most. For example tooMany, empty, tooMany, unsupported, tooLarge leaves four texts, of which
// the first three are shown and tooLarge is not.
QString rejectionsText(const AppLocalizations& l10n, const QList<AttachmentRejection>& rejections) {
  QStringList texts;
  bool tooManyShown = false;
  for (const AttachmentRejection& rejection : rejections) {
    if (rejection.problem == AttachmentProblem::tooMany) {
      if (tooManyShown) continue;
      tooManyShown = true;
    }
    texts.append(rejectionMessage(l10n, rejection));
  }
  return texts.mid(0, kShownRejections).join(QLatin1Char('\n'));
}

void addAttachments(ComposerAttachments& attachments, const QList<PickedFile>& files) {
  if (files.isEmpty()) return;
  const QList<AttachmentRejection> rejections = attachments.add(files);
  // The files have already been handed over at this point, so without an L10n instance only the
  // notice is missed.
  if (rejections.isEmpty() || !L10n::instance()) return;
  NoticeController::instance()->inform(rejectionsText(*L10n::instance()->l10n(), rejections));
}

}  // namespace tavro
