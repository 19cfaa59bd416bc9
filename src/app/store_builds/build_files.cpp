#include "store_builds/build_files.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>

#include "attachments/attachment_file_dialog_bridge.h"
#include "models/json.h"

namespace tavro::storebuild {

namespace {

// Strict: a byte sequence that is not UTF-8 is refused, not repaired.
std::optional<QString> sbStrictUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

int sbBigEndian16(const QByteArray& b, qsizetype at) {
  return (static_cast<uchar>(b[at]) << 8) | static_cast<uchar>(b[at + 1]);
}

quint32 sbBigEndian32(const QByteArray& b, qsizetype at) {
  return (quint32(static_cast<uchar>(b[at])) << 24) | (quint32(static_cast<uchar>(b[at + 1])) << 16) |
         (quint32(static_cast<uchar>(b[at + 2])) << 8) | quint32(static_cast<uchar>(b[at + 3]));
}

bool sbIsFrameMarker(uchar m) {
  return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) || (m >= 0xCD && m <= 0xCF);
}

QCoro::Task<std::optional<BuildPickedFile>> sbPickWithDialog(BuildFileKind kind) {
  // The dialog's own image filter would take more than the service does.
  const QStringList extensions = extensionsOf(kind);
  QCoro::Task<QList<QUrl>> asked = AttachmentFileDialogBridge::instance()->ask(extensions);
  const QList<QUrl> chosen = co_await std::move(asked);
  if (chosen.isEmpty() || !chosen.first().isLocalFile()) co_return std::nullopt;
  QFile file(chosen.first().toLocalFile());
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPickedBytes) co_return std::nullopt;
  BuildPickedFile picked{.name = QFileInfo(file).fileName(), .bytes = file.read(kMaxPickedBytes), .mime = {}};
  co_return picked;
}

}  // namespace

BuildFilePicker buildFilePicker = sbPickWithDialog;
IconResizer iconResizer = resizeIcon;

QStringList extensionsOf(BuildFileKind kind) {
  switch (kind) {
    case BuildFileKind::appleKey: return {QStringLiteral("p8")};
    case BuildFileKind::serviceAccount: return {QStringLiteral("json")};
    case BuildFileKind::keystore: return {QStringLiteral("p12"), QStringLiteral("pfx")};
    case BuildFileKind::image: return {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")};
  }
  return {};
}

bool accepts(BuildFileKind kind, const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  if (dot < 1) return false;
  return extensionsOf(kind).contains(fileName.mid(dot + 1).toLower());
}

std::optional<ImageInfo> imageInfo(const QByteArray& b) {
  const qsizetype n = b.size();
  if (n > 24 && static_cast<uchar>(b[0]) == 137 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
    const quint32 width = sbBigEndian32(b, 16), height = sbBigEndian32(b, 20);
    if (width > quint32(INT_MAX) || height > quint32(INT_MAX)) return std::nullopt;
    return ImageInfo{QStringLiteral("png"), int(height), int(width)};
  }
  if (n > 4 && static_cast<uchar>(b[0]) == 0xFF && static_cast<uchar>(b[1]) == 0xD8) {
    qsizetype i = 2;
    while (i + 9 < n) {
      if (static_cast<uchar>(b[i]) != 0xFF) {
        ++i;
        continue;
      }
      const uchar marker = static_cast<uchar>(b[i + 1]);
      if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
        i += 2;
      } else if (sbIsFrameMarker(marker)) {
        return ImageInfo{QStringLiteral("jpeg"), sbBigEndian16(b, i + 5), sbBigEndian16(b, i + 7)};
      } else {
        i += sbBigEndian16(b, i + 2) + 2;
      }
    }
  }
  return std::nullopt;
}

std::optional<QByteArray> resizeIcon(const QByteArray& bytes) {
  QBuffer source;
  source.setData(bytes);
  QImageReader reader(&source);
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  const int side = std::min(image.width(), image.height());
  const QRect square((image.width() - side) / 2, (image.height() - side) / 2, side, side);
  QImage canvas(1024, 1024, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, 1024, 1024), image, square);
  }
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  if (!canvas.save(&out, "PNG") || png.isEmpty()) return std::nullopt;
  return png;
}

PreparedIcon prepareIconNow(const QByteArray& bytes) {
  const std::optional<ImageInfo> info = imageInfo(bytes);
  if (!info) return {.bytes = {}, .resized = false, .problem = IconProblem::format};
  if (std::min(info->width, info->height) < 512) return {.bytes = {}, .resized = false, .problem = IconProblem::tooSmall};
  if (info->width == info->height && info->width >= 1024) return {.bytes = bytes, .resized = false, .problem = {}};
  std::optional<QByteArray> resized = iconResizer ? iconResizer(bytes) : std::nullopt;
  if (!resized || resized->isEmpty()) return {.bytes = {}, .resized = false, .problem = IconProblem::unreadable};
  return {.bytes = *resized, .resized = true, .problem = {}};
}

QCoro::Task<PreparedIcon> prepareIcon(QByteArray bytes) { co_return prepareIconNow(bytes); }

IconProblem pickedIconProblem(IconProblem problem, const QString& fileName) {
  if (problem == IconProblem::format && accepts(BuildFileKind::image, fileName)) return IconProblem::unreadable;
  return problem;
}

std::optional<QString> keyIdFromFileName(const QString& fileName) {
  static const QRegularExpression pattern(QStringLiteral("AuthKey_([A-Z0-9]{10})\\.p8$"));
  const QRegularExpressionMatch match = pattern.match(fileName);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

bool looksLikeAppleKey(const QByteArray& bytes) {
  const std::optional<QString> text = sbStrictUtf8(bytes);
  return text && text->contains(QLatin1String("-----BEGIN PRIVATE KEY-----"));
}

std::optional<ServiceAccountInfo> readServiceAccount(const QByteArray& bytes) {
  const std::optional<QString> text = sbStrictUtf8(bytes);
  if (!text) return std::nullopt;
  const std::optional<Json> parsed = parseJson(bytes.toStdString());
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& type = field(*parsed, "type");
  const Json& email = field(*parsed, "client_email");
  const Json& key = field(*parsed, "private_key");
  if (!type.is_string() || type.get<std::string>() != "service_account") return std::nullopt;
  if (!email.is_string() || email.get<std::string>().find('@') == std::string::npos) return std::nullopt;
  if (!key.is_string() || key.get<std::string>().empty()) return std::nullopt;
  return ServiceAccountInfo{QString::fromStdString(email.get<std::string>())};
}

}  // namespace tavro::storebuild
