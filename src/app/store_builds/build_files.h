#pragma once
// The files store builds pick and send: an app icon, an Android upload key,
// an App Store Connect key and a Google service-account key. Icons are
// measured from their header and, when needed, cropped to their centred
// square at 1024 × 1024; the two store keys get light checks before they go.
// Nothing here talks to the service.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavro::storebuild {

enum class BuildFileKind { appleKey, serviceAccount, keystore, image };

/// The file-name extensions of a kind, in lower case.
QStringList extensionsOf(BuildFileKind kind);
/// A dot after the first character, and the text after the last dot, in
/// lower case, one of the kind's extensions.
bool accepts(BuildFileKind kind, const QString& fileName);

/// A file the person chose.
struct BuildPickedFile {
  QString name;
  QByteArray bytes;
  std::optional<QString> mime;
};

/// Opens a picker for one file of the kind; nothing when cancelled.
using BuildFilePicker = std::function<QCoro::Task<std::optional<BuildPickedFile>>(BuildFileKind kind)>;
/// The process-wide slot; its value opens the app's file dialog. Tests put their own.
extern BuildFilePicker buildFilePicker;
/// The largest file a picker reads; a longer one reads as cancelled.
inline constexpr qint64 kMaxPickedBytes = 20 * 1024 * 1024;

struct ImageInfo {
  QString format;  ///< "png" or "jpeg"
  int height = 0;
  int width = 0;
  bool operator==(const ImageInfo&) const = default;
};
/// The format and size read from the header bytes only; nothing for anything else.
std::optional<ImageInfo> imageInfo(const QByteArray& bytes);

enum class IconProblem { format, tooSmall, unreadable };

struct PreparedIcon {
  /// Empty when there is a problem.
  QByteArray bytes;
  /// True only when new bytes were made.
  bool resized = false;
  std::optional<IconProblem> problem;
};

/// Image bytes to a 1024 × 1024 PNG of their centred square; nothing when
/// they do not decode or encode.
using IconResizer = std::function<std::optional<QByteArray>(const QByteArray& bytes)>;
extern IconResizer iconResizer;
std::optional<QByteArray> resizeIcon(const QByteArray& bytes);

/// What the service accepts: square from 1024 px unchanged, anything else
/// from 512 px on its shorter side cropped and scaled.
PreparedIcon prepareIconNow(const QByteArray& bytes);
QCoro::Task<PreparedIcon> prepareIcon(QByteArray bytes);
/// The problem told of a picked icon: a file named as a PNG or a JPEG whose
/// bytes are neither can't be read; any other file is of the wrong kind.
IconProblem pickedIconProblem(IconProblem problem, const QString& fileName);

/// The ten characters after "AuthKey_" in a name ending ".p8", or nothing.
std::optional<QString> keyIdFromFileName(const QString& fileName);
/// Strict UTF-8 holding the PEM header of a PKCS#8 private key.
bool looksLikeAppleKey(const QByteArray& bytes);

struct ServiceAccountInfo {
  QString clientEmail;
};
/// A Google service-account key file: "type" "service_account", an e-mail
/// with "@" and a non-empty "private_key"; nothing otherwise.
std::optional<ServiceAccountInfo> readServiceAccount(const QByteArray& bytes);

}  // namespace tavro::storebuild
