#pragma once
// Preview documents as files, for the system browser and for embedded pages
// too large to be served from memory. Every file of a run lives in one
// owner-only folder ("tavro-preview-…" in the given folder), each in a
// folder of its own, so a page opened earlier never loses its file; the
// folder goes when the program ends, and folders that ended runs left behind
// go at the next start.

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>

namespace tavro {

/// Writing a preview file failed; the text is the system's.
class PreviewFileError : public std::runtime_error {
 public:
  explicit PreviewFileError(const QString& reason);
};

/// The name with every character but A-Z, a-z, 0-9, ".", "_" and "-" turned
/// into "-" ("creation" when empty), then ".html".
QString previewFileName(const QString& name);

/// Writes the document as UTF-8 into a new folder of this run's preview
/// folder inside `folder`, through a temporary file flushed to disk and
/// renamed; returns the file's path. Throws PreviewFileError. Safe to call
/// from any thread.
QString writeCreationPreview(const QString& folder, const QString& document, const QString& name);

/// The document written into the system's temporary folder as
/// "tavro-creation.html": its file address, or nothing (logged) on failure.
std::optional<QUrl> creationPreviewFile(const QString& document);

/// Writes the document under the name (a slug of the creation's title) and
/// asks the system browser to open it through `urlOpener`; false (logged)
/// when either failed.
QCoro::Task<bool> openCreationInBrowser(QString document, QString name);

/// Removes the preview folders in `folder` that belong to this user and to
/// no running program, never following links; returns how many went.
int sweepStalePreviewFolders(const QString& folder);

/// Removes this run's preview folders; runs when the application ends.
void removePreviewFolders();

}  // namespace tavro
