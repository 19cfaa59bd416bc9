#pragma once
// The picture inside an app icon tile, clipped to the tile's shape: given
// bytes, else an https address loaded through the QML engine's network
// manager. Anything else, or a picture that fails, leaves `shown` false and
// the view draws the letter tile instead.

#include <QtQml/qqmlregistration.h>

#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QQuickPaintedItem>

class QNetworkReply;

namespace tavro {

namespace storebuild {
/// The outline of an icon of `size` px: "android" a circle, "ios" a
/// superellipse with corners of 0.2237 × size, "card" one with 0.24 × size.
QPainterPath iconShapePath(const QString& shape, qreal size);
/// The same outline as SVG path text.
QString iconShapeSvg(const QString& shape, qreal size);
/// The largest picture read from the network.
inline constexpr qint64 kMaxIconBytes = 8 * 1024 * 1024;
}  // namespace storebuild

class BuildIconPicture : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  /// "android", "ios" or "card".
  Q_PROPERTY(QString shape READ shape WRITE setShape NOTIFY shapeChanged)
  /// The picture's bytes; they win over the address.
  Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY sourceChanged)
  /// Loaded only when https with a host.
  Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY sourceChanged)
  /// A picture is drawn.
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

 public:
  explicit BuildIconPicture(QQuickItem* parent = nullptr);
  ~BuildIconPicture() override;

  QString shape() const { return shape_; }
  void setShape(const QString& shape);
  QByteArray bytes() const { return bytes_; }
  void setBytes(const QByteArray& bytes);
  QString address() const { return address_; }
  void setAddress(const QString& address);
  bool shown() const { return !image_.isNull(); }

  void paint(QPainter* painter) override;

 signals:
  void shapeChanged();
  void sourceChanged();
  void shownChanged();

 protected:
  void componentComplete() override;

 private:
  void reload();
  void setImage(const QImage& image);

  QString shape_ = QStringLiteral("card");
  QByteArray bytes_;
  QString address_;
  QImage image_;
  QPointer<QNetworkReply> reply_;
};

}  // namespace tavro
