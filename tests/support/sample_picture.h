/*
 * Paints a vertical sky gradient with two hills in fixed colours and sizes, and returns it encoded
 * as PNG.
 */
#pragma once
// A small landscape picture as PNG bytes, for views that draw pictures.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace tavro::test {

inline QByteArray samplePicture() {
  QImage image(480, 320, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 320);
  sky.setColorAt(0, QColor(0x2B, 0x57, 0x9A));
  sky.setColorAt(1, QColor(0xF2, 0xB8, 0x6B));
  painter.fillRect(image.rect(), sky);
  painter.setBrush(QColor(0x1D, 0x40, 0x2C));
  painter.setPen(Qt::NoPen);
  // The centre lies below the 320-pixel image, so only a cap shows as a hill: 360 - 140 puts its
  // top at y = 220.
  painter.drawEllipse(QPointF(140, 360), 260, 140);
  painter.drawEllipse(QPointF(400, 380), 220, 150);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace tavro::test
