#include "store_builds/build_icon_picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QQmlEngine>
#include <cmath>

#include "store_builds/build_views.h"

namespace tavro {

namespace storebuild {

namespace {

// A quarter of a superellipse (exponent 4) from `from` to `to` around `corner`.
void sbIconCorner(QPainterPath& path, QPointF centre, qreal rx, qreal ry, qreal startAngle) {
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    const qreal t = startAngle + (M_PI / 2) * i / kSteps;
    const qreal c = std::cos(t), s = std::sin(t);
    const qreal x = std::copysign(std::sqrt(std::abs(c)), c);
    const qreal y = std::copysign(std::sqrt(std::abs(s)), s);
    path.lineTo(centre.x() + rx * x, centre.y() + ry * y);
  }
}

}  // namespace

QPainterPath iconShapePath(const QString& shape, qreal size) {
  QPainterPath path;
  if (size <= 0) return path;
  if (shape == QLatin1String("android")) {
    path.addEllipse(QRectF(0, 0, size, size));
    return path;
  }
  // A superellipse corner spreads further than a circular one of the same
  // radius; widen it so the flat sides keep their length.
  const qreal radius = (shape == QLatin1String("ios") ? 0.2237 : 0.24) * size;
  const qreal r = std::min(size / 2, radius * 1.28);
  path.moveTo(r, 0);
  path.lineTo(size - r, 0);
  sbIconCorner(path, QPointF(size - r, r), r, r, -M_PI / 2);
  path.lineTo(size, size - r);
  sbIconCorner(path, QPointF(size - r, size - r), r, r, 0);
  path.lineTo(r, size);
  sbIconCorner(path, QPointF(r, size - r), r, r, M_PI / 2);
  path.lineTo(0, r);
  sbIconCorner(path, QPointF(r, r), r, r, M_PI);
  path.closeSubpath();
  return path;
}

QString iconShapeSvg(const QString& shape, qreal size) {
  const QPainterPath path = iconShapePath(shape, size);
  QString svg;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    const QChar op = e.isMoveTo() ? u'M' : e.isLineTo() ? u'L' : e.type == QPainterPath::CurveToElement ? u'C' : u' ';
    if (op != u' ') svg += op;
    svg += QString::number(e.x, 'f', 2) + u' ' + QString::number(e.y, 'f', 2) + u' ';
  }
  return svg + u'Z';
}

}  // namespace storebuild

BuildIconPicture::BuildIconPicture(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

BuildIconPicture::~BuildIconPicture() {
  if (reply_) reply_->abort();
}

void BuildIconPicture::setShape(const QString& shape) {
  if (shape == shape_) return;
  shape_ = shape;
  emit shapeChanged();
  update();
}

void BuildIconPicture::setBytes(const QByteArray& bytes) {
  if (bytes == bytes_) return;
  bytes_ = bytes;
  emit sourceChanged();
  if (isComponentComplete()) reload();
}

void BuildIconPicture::setAddress(const QString& address) {
  if (address == address_) return;
  address_ = address;
  emit sourceChanged();
  if (isComponentComplete()) reload();
}

void BuildIconPicture::componentComplete() {
  QQuickPaintedItem::componentComplete();
  reload();
}

void BuildIconPicture::setImage(const QImage& image) {
  const bool was = shown();
  image_ = image;
  if (was != shown()) emit shownChanged();
  update();
}

void BuildIconPicture::reload() {
  if (reply_) reply_->abort();
  if (!bytes_.isEmpty()) {
    // The old picture stays until the new one is read.
    setImage(QImage::fromData(bytes_));
    return;
  }
  const QUrl url(address_.trimmed(), QUrl::StrictMode);
  QQmlEngine* engine = qmlEngine(this);
  if (!storebuild::buildLinkAllowed(url) || !engine || !engine->networkAccessManager()) {
    setImage({});
    return;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = engine->networkAccessManager()->get(request);
  reply_ = reply;
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > storebuild::kMaxIconBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    if (reply != reply_) return;
    const bool ok = reply->error() == QNetworkReply::NoError && reply->url().scheme() == QLatin1String("https");
    setImage(ok ? QImage::fromData(reply->read(storebuild::kMaxIconBytes)) : QImage());
  });
}

void BuildIconPicture::paint(QPainter* painter) {
  if (image_.isNull()) return;
  const qreal side = std::min(width(), height());
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setClipPath(storebuild::iconShapePath(shape_, side));
  // Covers the square, cropping the longer side.
  const qreal scale = side / std::min(image_.width(), image_.height());
  const QSizeF drawn(image_.width() * scale, image_.height() * scale);
  painter->drawImage(QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn), image_);
}

}  // namespace tavro

#include "moc_build_icon_picture.cpp"
