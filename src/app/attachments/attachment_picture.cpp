/*
 * Decodes encoded bytes into an image and paints it with rounded corners, filling the item or
 * fitted inside it. New bytes or a new decode width decode again, while crop and radius only
 * repaint the image already held.
 */
#include "attachments/attachment_picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace tavro {

AttachmentPicture::AttachmentPicture(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void AttachmentPicture::setBytes(const QByteArray& bytes) {
  // Compares the buffer address and length, not the contents, which keeps the check cheap for
  // large pictures. Equal bytes in another buffer are decoded again.
  if (bytes_.constData() == bytes.constData() && bytes_.size() == bytes.size()) return;
  bytes_ = bytes;
  emit bytesChanged();
  decode();
}

void AttachmentPicture::setCrop(bool crop) {
  if (crop_ == crop) return;
  crop_ = crop;
  emit cropChanged();
  update();
}

void AttachmentPicture::setDecodeWidth(int width) {
  if (decodeWidth_ == width) return;
  decodeWidth_ = width;
  emit decodeWidthChanged();
  decode();
}

void AttachmentPicture::setRadius(qreal radius) {
  if (qFuzzyCompare(radius_, radius)) return;
  radius_ = radius;
  emit radiusChanged();
  update();
}

void AttachmentPicture::decode() {
  const bool was = decoded();
  image_ = QImage();
  if (!bytes_.isEmpty()) {
    QBuffer buffer(&bytes_);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Only shrinks: 4000 x 3000 at a decode width of 400 becomes 400 x 300. The minimum of 1 keeps
    // a very flat picture from getting height 0.
    if (decodeWidth_ > 0 && full.isValid() && full.width() > decodeWidth_)
      reader.setScaledSize(QSize(decodeWidth_, qMax(1, full.height() * decodeWidth_ / full.width())));
    image_ = reader.read();
  }
  // Also emitted when one picture replaces another, because pictureSize shares this signal and may
  // have changed.
  if (was != decoded() || decoded()) emit decodedChanged();
  update();
}

void AttachmentPicture::paint(QPainter* painter) {
  if (image_.isNull() || width() <= 0 || height() <= 0) return;
  const QSizeF box(width(), height());
  // A 400 x 200 picture in a 100 x 100 item is drawn 200 x 100 from x = -50 when cropped, or 100 x
  // 50 from y = 25 when fitted.
  QSizeF drawn = QSizeF(image_.size()).scaled(box, crop_ ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
  const QRectF target((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2, drawn.width(),
                      drawn.height());
  QPainterPath clip;
  // When fitted, the clip follows the picture and not the item, so the rounding falls on the
  // visible corners.
  clip.addRoundedRect(crop_ ? QRectF(QPointF(0, 0), box) : target, radius_, radius_);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setClipPath(clip);
  painter->drawImage(target, image_);
}

}  // namespace tavro

#include "moc_attachment_picture.cpp"
