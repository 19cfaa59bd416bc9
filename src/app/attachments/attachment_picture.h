#pragma once
// A picture drawn from bytes in memory (an attachment's or a generated
// image's), decoded once at a bounded width instead of full resolution.

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tavro {

class AttachmentPicture : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT

  /// The encoded picture.
  Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
  /// Fill the item and cut what overflows (thumbnails); else fit it whole.
  Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)
  /// The widest the picture is decoded, in pixels; 0 for its own size.
  Q_PROPERTY(int decodeWidth READ decodeWidth WRITE setDecodeWidth NOTIFY decodeWidthChanged)
  /// Corner radius of the drawn picture.
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
  /// The bytes decoded to a picture.
  Q_PROPERTY(bool decoded READ decoded NOTIFY decodedChanged)
  /// The picture's own size once decoded (for fitting).
  Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY decodedChanged)

 public:
  explicit AttachmentPicture(QQuickItem* parent = nullptr);

  QByteArray bytes() const { return bytes_; }
  void setBytes(const QByteArray& bytes);
  bool crop() const { return crop_; }
  void setCrop(bool crop);
  int decodeWidth() const { return decodeWidth_; }
  void setDecodeWidth(int width);
  qreal radius() const { return radius_; }
  void setRadius(qreal radius);
  bool decoded() const { return !image_.isNull(); }
  QSize pictureSize() const { return image_.size(); }

  void paint(QPainter* painter) override;

 signals:
  void bytesChanged();
  void cropChanged();
  void decodeWidthChanged();
  void radiusChanged();
  void decodedChanged();

 private:
  void decode();

  QByteArray bytes_;
  QImage image_;
  bool crop_ = true;
  int decodeWidth_ = 0;
  qreal radius_ = 0;
};

}  // namespace tavro
