/*
 * Describes one uploaded file for display and saves it or opens its link. The texts, glyphs and
 * colour are worked out from the stored fields on each call. The actions go through runSave() or
 * runLink(), which start a free coroutine for the work and hand it to the notice controller's
 * reportFailure(), with downloadFailedText() to word an ApiException. busy_ holds back
 * saveGenerated() and openLink() while one of them runs.
 */
#include "attachments/attachment_file_controller.h"

#include <QFileInfo>
#include <QQuickItem>

#include "api/api_exception.h"
#include "api/upload_api.h"
#include "l10n/l10n.h"
#include "attachments/attachment_bytes_controller.h"
#include "util/file_export.h"
#include "attachments/file_size.h"
#include "util/links.h"
#include "theme/tavro_icons.h"
#include "util/shown_names.h"
#include "services/notice_controller.h"

namespace tavro {

namespace {

AttachmentKind fileControllerKind(const QString& key) {
  const std::string text = key.toStdString();
  // An unknown or empty key counts as text.
  return fromKey<AttachmentKind>(std::string_view(text)).value_or(AttachmentKind::text);
}

// Null while no L10n instance exists, so callers check it before taking any text.
const AppLocalizations* fileControllerCatalog() { return L10n::instance() ? L10n::instance()->l10n() : nullptr; }

}  // namespace

// Judged by the extension alone, as no media type is passed. A name without an extension, or one
// of an unrecognised type, is not openable.
bool openableSavedDocument(const QString& savedPath) {
  const QString extension = AttachmentRules::extensionOf(QFileInfo(savedPath).fileName());
  return !extension.isEmpty() && documentTypeOf(extension, std::nullopt) != GeneratedDocumentType::other;
}

AttachmentFileController::AttachmentFileController(QObject* parent) : QObject(parent) {}

void AttachmentFileController::setApi(ApiClient* api) {
  if (api_ == api) return;
  api_ = api;
  emit apiChanged();
}

// The setters share one signal because the derived values mix several fields: the subtitle, for
// example, needs the type as well as the size. Setting an equal value emits nothing.
#define TAVRO_FILE_SETTER(setter, member, type) \
  void AttachmentFileController::setter(type value) { \
    if (member == value) return;                     \
    member = value;                                  \
    emit fileChanged();                              \
  }
TAVRO_FILE_SETTER(setUploadId, uploadId_, const QString&)
TAVRO_FILE_SETTER(setName, name_, const QString&)
TAVRO_FILE_SETTER(setMime, mime_, const QString&)
TAVRO_FILE_SETTER(setSize, size_, qint64)
TAVRO_FILE_SETTER(setKind, kind_, const QString&)
#undef TAVRO_FILE_SETTER

GeneratedFile AttachmentFileController::generated() const {
  // An empty media type and a negative size mean unknown and become nothing. A size of 0 is a real
  // size and is kept.
  return GeneratedFile({.id = uploadId_,
                        .name = name_,
                        .mime = mime_.isEmpty() ? std::nullopt : std::optional<QString>(mime_),
                        .size = size_ < 0 ? std::nullopt : std::optional<qint64>(size_)});
}

int AttachmentFileController::family() const { return int(generated().documentType()); }

QString AttachmentFileController::familyGlyph() const {
  // Stays as it is for the type `other`.
  TavroGlyph glyph = TavroGlyph::fileBlank;
  switch (GeneratedDocumentType(family())) {
    case GeneratedDocumentType::word: glyph = TavroGlyph::fileText; break;
    case GeneratedDocumentType::excel: glyph = TavroGlyph::table; break;
    case GeneratedDocumentType::powerpoint: glyph = TavroGlyph::slides; break;
    case GeneratedDocumentType::pdf: glyph = TavroGlyph::filePdf; break;
    case GeneratedDocumentType::csv: glyph = TavroGlyph::grid; break;
    case GeneratedDocumentType::markdown:
    case GeneratedDocumentType::text: glyph = TavroGlyph::textLines; break;
    case GeneratedDocumentType::other: break;
  }
  return glyphName(glyph);
}

QString AttachmentFileController::mediaGlyph() const { return mediaKindIcon(fileControllerKind(kind_)); }

// The qualifier is needed because this method hides the free function of the same name. That
// function returns a callable, hence the second pair of parentheses.
bool AttachmentFileController::sharesFiles() const { return tavro::sharesFiles()(); }

QColor AttachmentFileController::accent() const {
  switch (GeneratedDocumentType(family())) {
    case GeneratedDocumentType::word: return QColor(0x2B, 0x57, 0x9A);
    case GeneratedDocumentType::excel:
    case GeneratedDocumentType::csv: return QColor(0x1D, 0x70, 0x44);
    case GeneratedDocumentType::powerpoint: return QColor(0xC4, 0x3E, 0x1C);
    case GeneratedDocumentType::pdf: return QColor(0xD2, 0x3F, 0x2A);
    // Markdown, text and other files have no accent: an invalid colour is returned, which the user
    // of this value has to test for.
    default: return QColor();
  }
}

std::optional<QString> AttachmentFileController::sizeText() const {
  const AppLocalizations* l10n = fileControllerCatalog();
  if (!l10n || size_ < 0) return std::nullopt;
  return formatFileSize(*l10n, size_);
}

QString AttachmentFileController::subtitle() const {
  const AppLocalizations* l10n = fileControllerCatalog();
  if (!l10n) return {};
  QString label;
  switch (GeneratedDocumentType(family())) {
    case GeneratedDocumentType::word: label = l10n->generatedFileWord(); break;
    case GeneratedDocumentType::excel: label = l10n->generatedFileExcel(); break;
    case GeneratedDocumentType::powerpoint: label = l10n->generatedFilePowerPoint(); break;
    case GeneratedDocumentType::pdf: label = l10n->generatedFilePdf(); break;
    case GeneratedDocumentType::csv: label = l10n->generatedFileCsv(); break;
    case GeneratedDocumentType::markdown: label = l10n->generatedFileMarkdown(); break;
    case GeneratedDocumentType::text: label = l10n->generatedFileText(); break;
    case GeneratedDocumentType::other: label = l10n->generatedFileOther(); break;
  }
  // With size -1 the label stands alone; with size 0 or more the separator and the formatted size
  // follow.
  if (const auto size = sizeText()) label += QStringLiteral(" · ") + *size;
  return label;
}

// Like subtitle(), but named after the attachment kind rather than the document type.
QString AttachmentFileController::kindLine() const {
  const AppLocalizations* l10n = fileControllerCatalog();
  if (!l10n) return {};
  QString line = attachmentKindLabel(*l10n, fileControllerKind(kind_));
  if (const auto size = sizeText()) line += QStringLiteral(" · ") + *size;
  return line;
}

QString AttachmentFileController::shownName() const { return tavro::shownName(name_); }

QString AttachmentFileController::sizedName() const {
  const auto size = sizeText();
  return size ? shownName() + QStringLiteral(" · ") + *size : shownName();
}

void AttachmentFileController::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged();
}

void AttachmentFileController::saveGenerated(QQuickItem* anchor) {
  if (busy_ || !api_) return;
  // The anchor is turned into a rectangle now, so the item itself is not held while the download
  // is waited for.
  runSave(true, originOf(anchor));
}

void AttachmentFileController::openLink() {
  if (busy_ || !api_) return;
  runLink();
}

void AttachmentFileController::download(QQuickItem* anchor) {
  if (!api_) return;
  // A chip has no busy state: each tap is its own download.
  if (kind_ == QLatin1String("video") || kind_ == QLatin1String("audio")) {
    // Video and audio are opened through a temporary link instead of being read into memory whole.
    runLink();
    return;
  }
  runSave(false, originOf(anchor));
}

namespace {

// Throws ApiException; tells the other outcomes itself.
QCoro::Task<> saveAttachment(ApiClient* api, QString uploadId, QString name, QString mime, AttachmentKind kind,
                             bool generatedFile, std::optional<QRectF> origin) {
  NoticeController* notices = NoticeController::instance();
  try {
    QByteArray bytes;
    // A generated file is always fetched afresh, while other attachments may come from the preview
    // cache. The kind passed below decides whether the bytes are cached.
    if (generatedFile) {
      UploadApi uploads(*api);
      QCoro::Task<QByteArray> downloading = uploads.uploadContent(uploadId);
      bytes = co_await std::move(downloading);
    } else {
      const Attachment attachment(Attachment::Data{.id = uploadId, .name = name, .kind = kind});
      QCoro::Task<QByteArray> loading = loadAttachmentBytes(*api, attachment);
      bytes = co_await std::move(loading);
    }
    QCoro::Task<SaveResult> saving = fileSaver()(bytes, name, mime, origin);
    const SaveResult result = co_await std::move(saving);
    // Looked up after the waits rather than kept across them, so the notice uses the catalog in
    // place at that moment.
    const AppLocalizations* l10n = fileControllerCatalog();
    if (l10n && result.outcome == SaveOutcome::saved) {
      const QString shown = tavro::shownName(result.path.value_or(name));
      // The notice offers to open the file only when the saver gave a path and its type is
      // openable. Outcomes other than saved and downloaded show nothing.
      if (generatedFile && result.path && openableSavedDocument(*result.path)) {
        const QUrl saved = QUrl::fromLocalFile(*result.path);
        // The address is captured by value because the action can run long after this coroutine
        // has ended.
        notices->inform(l10n->fileSaved(shown), l10n->generatedFileOpen(), [saved] { (void)urlOpener(saved); });
      } else {
        notices->inform(l10n->fileSaved(shown));
      }
    } else if (l10n && result.outcome == SaveOutcome::downloaded) {
      notices->inform(l10n->downloadStarted());
    }
  } catch (const ApiException&) {
    // Left to reportFailure() in runSave(); any other standard exception is told below, without a
    // detail.
    throw;
  } catch (const std::exception&) {
    if (fileControllerCatalog()) notices->inform(fileControllerCatalog()->downloadFailed(QString()));
  }
}

// Throws ApiException.
QCoro::Task<> openAttachmentLink(ApiClient* api, QString uploadId) {
  UploadApi uploads(*api);
  QCoro::Task<UploadLink> asking = uploads.uploadLink(uploadId);
  const UploadLink link = co_await std::move(asking);
  // Remains false when there is no address, so that case and a refused opening end in the same
  // notice.
  bool opened = false;
  if (const std::optional<QUrl> address = link.uri()) {
    QCoro::Task<bool> opening = openServiceLink(*address);
    opened = co_await std::move(opening);
  }
  if (!opened && fileControllerCatalog())
    NoticeController::instance()->inform(fileControllerCatalog()->linkOpenFailed(link.url()));
}

QString downloadFailedText(const ApiException& error) {
  const AppLocalizations* l10n = fileControllerCatalog();
  // Without a catalog the error's own message is shown bare.
  return l10n ? l10n->downloadFailed(error.message()) : error.message();
}

}  // namespace

QCoro::Task<> AttachmentFileController::runSave(bool generatedFile, std::optional<QRectF> origin) {
  QPointer<AttachmentFileController> self(this);
  const QString name = name_;
  // A known media type wins. Otherwise a generated file gets the general binary type, and any
  // other attachment a type derived from its name and kind.
  const QString mime = mime_.isEmpty() ? (generatedFile ? QStringLiteral("application/octet-stream")
                                                        : AttachmentRules::mimeFor(name, fileControllerKind(kind_)))
                                       : mime_;
  if (generatedFile) setBusy(true);
  NoticeController* notices = NoticeController::instance();
  // The id, name and type are passed as copies, so later changes to the properties do not affect a
  // save under way.
  QCoro::Task<> saving = saveAttachment(api_.data(), uploadId_, name, mime,
                                        fileControllerKind(kind_), generatedFile, origin);
  QCoro::Task<bool> reporting = notices->reportFailure(std::move(saving), this, &downloadFailedText);
  co_await std::move(reporting);
  // Only a generated save set the flag, so only it clears it: a plain download that ends meanwhile
  // must not release a generated save still running. The controller may be gone by now, hence the
  // guard.
  if (self && generatedFile) self->setBusy(false);
}

QCoro::Task<> AttachmentFileController::runLink() {
  QPointer<AttachmentFileController> self(this);
  // Set for download() of video and audio too, so saveGenerated() and openLink() are held back
  // then as well.
  setBusy(true);
  NoticeController* notices = NoticeController::instance();
  QCoro::Task<> opening = openAttachmentLink(api_.data(), uploadId_);
  QCoro::Task<bool> reporting = notices->reportFailure(std::move(opening), this, &downloadFailedText);
  co_await std::move(reporting);
  if (self) self->setBusy(false);
}

}  // namespace tavro

#include "moc_attachment_file_controller.cpp"
