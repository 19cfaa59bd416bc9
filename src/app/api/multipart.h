#pragma once
// multipart/form-data bodies.

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace tavro {

struct FilePart;

struct MultipartBody {
  QByteArray contentType;  ///< with its boundary
  QByteArray bytes;
};

/// Text fields first, then the files. Names and file names are escaped as
/// browsers do (", CR and LF percent-encoded), so a picked file's name cannot
/// break the part's header.
MultipartBody buildMultipart(const QList<std::pair<QString, QString>>& fields, const QList<FilePart>& files);

/// A name or file name as it goes between the quotes of Content-Disposition.
QByteArray escapeDispositionValue(const QString& value);

}  // namespace tavro
