/*
 * Encodes text as a QR matrix with libqrencode and paints it, either in an item or into an image.
 * Both ways share encodeQr() and drawQr(); a matrix of size 0 stands for text that is empty or
 * could not be encoded, and leaves the area plain white.
 */
#include "publishing/qr_code_item.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace tavro {

namespace {

constexpr int kQuietModules = 4;

// Inside one of the three 7×7 finder patterns (top left, top right, bottom left).
bool inFinder(int x, int y, int size) {
  // At size 21 the right and bottom bands start at 14. The corner where those two meet has no
  // finder pattern and is left out.
  const bool left = x < 7, top = y < 7, right = x >= size - 7, bottom = y >= size - 7;
  return (left && top) || (right && top) || (left && bottom);
}

}  // namespace

QrMatrix encodeQr(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  if (bytes.isEmpty()) return {};
  // The 0 lets the library pick the smallest version that fits. The result is null when encoding
  // fails, for instance on too much data.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                        QR_ECLEVEL_M),
      QRcode_free);
  if (!code) return {};
  QrMatrix matrix{code->width, {}};
  matrix.modules.resize(std::size_t(code->width) * std::size_t(code->width));
  // Only the lowest bit of each byte tells dark from light.
  for (std::size_t i = 0; i < matrix.modules.size(); ++i) matrix.modules[i] = (code->data[i] & 1) != 0;
  return matrix;
}

void drawQr(QPainter& painter, const QRectF& area, const QrMatrix& matrix) {
  painter.fillRect(area, Qt::white);
  if (matrix.size == 0) return;
  const int total = matrix.size + 2 * kQuietModules;
  // Whole pixels per module where there is room, so edges stay sharp.
  qreal module = std::min(area.width(), area.height()) / total;
  // With 21 modules total is 29, so a 200 pixel square gives 6.89, floored to 6; the code then
  // takes 174 pixels and its first module starts at 13 + 24 = 37. Below 1 the value stays
  // fractional, since flooring would give 0.
  if (module >= 1) module = std::floor(module);
  const QPointF origin(area.x() + (area.width() - module * total) / 2 + module * kQuietModules,
                       area.y() + (area.height() - module * total) / 2 + module * kQuietModules);
  painter.setPen(Qt::NoPen);
  const QColor ink(0x11, 0x12, 0x18);
  for (int y = 0; y < matrix.size; ++y)
    for (int x = 0; x < matrix.size; ++x)
      if (matrix.dark(x, y))
        painter.fillRect(QRectF(origin.x() + x * module, origin.y() + y * module, module, module),
                         inFinder(x, y, matrix.size) ? QrCodeItem::kFinderColor : ink);
}

QImage renderQrImage(const QString& text, int side) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  drawQr(painter, QRectF(0, 0, side, side), encodeQr(text));
  return image;
}

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void QrCodeItem::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // Encoded once per text, so repaints reuse the matrix.
  matrix_ = encodeQr(text);
  emit textChanged();
  update();
}

void QrCodeItem::paint(QPainter* painter) { drawQr(*painter, boundingRect(), matrix_); }

}  // namespace tavro

#include "moc_qr_code_item.cpp"
