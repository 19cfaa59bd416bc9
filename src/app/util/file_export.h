#pragma once
// Keeping a file that the program holds in memory: safe file names, slugs of
// titles, the anchor of a share sheet and the replaceable saving function that
// every caller goes through.

#include <QByteArray>
#include <QCoroTask>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

class QQuickItem;

namespace tavro {

enum class SaveOutcome {
  /// Written to a file on this computer; the result carries its full path.
  saved,
  /// Handed to a download whose place the program does not learn.
  downloaded,
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::saved;
  std::optional<QString> path;
  bool operator==(const SaveResult&) const = default;
};

/// A failure of the file system while saving, with the system's own words.
class FileSaveError : public std::runtime_error {
 public:
  FileSaveError(const QString& path, const QString& reason);
  const QString& path() const { return path_; }

 private:
  QString path_;
};

/// A lower-case ASCII slug of at most 48 characters, never empty.
QString fileSlug(const QString& title);
/// A file name the local file system accepts, never empty, at most 120
/// characters; controls and bidirectional overrides (isHiddenControl) are dropped.
QString safeFileName(const QString& name);
/// True when the name (before its first dot, trimmed) is a device that Windows
/// reserves: CON, PRN, AUX, NUL, COM0-9, LPT0-9 and the superscript forms.
bool isWindowsDeviceName(const QString& name);

/// The item's bounds in global coordinates; nothing before it is laid out.
std::optional<QRectF> originOf(const QQuickItem* item);

/// Saves bytes under a name: (bytes, name, mimeType, origin).
using FileSaver =
    std::function<QCoro::Task<SaveResult>(QByteArray, QString, QString, std::optional<QRectF>)>;
/// The process-wide saving function; the desktop build keeps `saveOrShare`.
FileSaver& fileSaver();

/// Whether saving goes through the system's share sheet, which changes how
/// the views word it ("Share or save"). Process-wide and replaceable; false
/// here, where files are always saved.
std::function<bool()>& sharesFiles();

}  // namespace tavro
