#pragma once
// A QR code of an address, drawn by a painted item: square modules on white
// with the three finder patterns in the accent blue.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <vector>

namespace tavro {

/// The modules of a QR code, row by row (true is dark); empty when the text
/// cannot be encoded.
struct QrMatrix {
  int size = 0;
  std::vector<bool> modules;
  bool dark(int x, int y) const { return modules[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

QrMatrix encodeQr(const QString& text);

/// Draws the code centred in `area`, with a quiet zone of four modules.
void drawQr(QPainter& painter, const QRectF& area, const QrMatrix& matrix);

/// The code drawn on a white square image of `side` pixels.
QImage renderQrImage(const QString& text, int side);

class QrCodeItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

 public:
  static inline const QColor kFinderColor{0x3d, 0x4b, 0xff};

  explicit QrCodeItem(QQuickItem* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  void paint(QPainter* painter) override;

 signals:
  void textChanged();

 private:
  QString text_;
  QrMatrix matrix_;
};

}  // namespace tavro
