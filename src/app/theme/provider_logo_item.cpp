/*
 * Draws the sign-in marks with QPainter and wraps them in a Quick item. Each mark has its own grid
 * (48, 16 or 24 units) that is scaled to the wanted height, so the shapes hold fixed numbers at
 * whatever size. The item maps a provider name to the enum, keeps its implicit size in step with
 * provider and size, and hands the resolved colour to paintProviderLogo.
 */
#include "theme/provider_logo_item.h"

#include <QPainterPath>
#include <cmath>

#include "theme/svg_path.h"

namespace tavro {

double providerLogoWidth(AuthProviderKind provider, double size) {
  // Apple's box is narrower than it is high: a size of 20 gives a width of about 16.1.
  return provider == AuthProviderKind::apple ? size / 1.24 : size;
}

namespace {

// Our own drawings of the three marks, as filled shapes within their grids.
void paintGoogle(QPainter& p, double size) {
  const double s = size / 48.0;
  p.scale(s, s);
  // A "G" of four arcs in the four colours, then its bar.
  const QRectF ring(6, 6, 36, 36);
  const double width = 8.5;
  struct Arc {
    double start, span;
    QRgb color;
  };
  // Counter-clockwise from three o'clock: red on top, yellow left, green below.
  for (const Arc& a : {Arc{45, 95, 0xFFEA4335}, Arc{140, 80, 0xFFFBBC05}, Arc{220, 100, 0xFF34A853}}) {
    QPainterPath path;
    path.arcMoveTo(ring, a.start);
    path.arcTo(ring, a.start, a.span);
    p.strokePath(path, QPen(QColor::fromRgba(a.color), width, Qt::SolidLine, Qt::FlatCap));
  }
  QPainterPath blue;
  // The blue arc runs from 320 to 360 degrees; the span from 0 to 45 stays empty as the mouth of
  // the "G".
  blue.arcMoveTo(ring, 320);
  blue.arcTo(ring, 320, 40);
  p.strokePath(blue, QPen(QColor::fromRgba(0xFF4285F4), width, Qt::SolidLine, Qt::FlatCap));
  // The bar is as high as the ring is thick (8.5) and centred on y 24, so it meets the end of the
  // blue arc without a step.
  p.fillRect(QRectF(24, 19.75, 18, 8.5), QColor::fromRgba(0xFF4285F4));
}

void paintGithub(QPainter& p, double size, const QColor& color) {
  const double s = size / 16.0;
  p.scale(s, s);
  // A round badge with a cat-like head cut out of it.
  QPainterPath badge;
  badge.addEllipse(QPointF(8, 8), 8, 8);
  QPainterPath head = parseSvgPath(QStringLiteral(
      "M4.6 12.6c-.9-.9-1.3-2-1.3-3.3 0-1 .3-1.8.9-2.5-.2-.6-.2-1.4.1-2.2.8 0 1.5.4 2.1.9.5-.2 1.1-.3 1.6-.3s1.1.1 "
      "1.6.3c.6-.5 1.3-.9 2.1-.9.3.8.3 1.6.1 2.2.6.7.9 1.5.9 2.5 0 1.3-.4 2.4-1.3 3.3-.7.7-1.8 1-3.4 1s-2.7-.3-3.4-1z"));
  QPainterPath tail = parseSvgPath(QStringLiteral("M6.3 13.4v2.4h3.4v-2.4z"));
  // The head is cut out of the badge, not painted over it, so whatever lies behind the logo shows
  // through.
  p.fillPath(badge.subtracted(head.united(tail)), color);
}

void paintApple(QPainter& p, double size, const QColor& color) {
  const double s = size / 24.0;
  p.scale(s, s);
  QPainterPath body = parseSvgPath(QStringLiteral(
      "M9.7 6.4c1.1 0 1.8.6 2.6.6s1.7-.7 3-.7c1.6 0 3 .9 3.8 2.2-2.4 1.4-2.1 4.8.4 5.9-.5 1.5-1.2 2.9-2.1 4.1-.8 1.1-1.6 "
      "2.1-2.8 2.1-1.1 0-1.5-.7-2.9-.7s-1.9.7-3 .7c-1.2 0-2-1.1-2.8-2.2-1.7-2.4-2.6-5.9-1.4-8.4.8-1.6 2.2-2.6 3.7-2.6z"));
  QPainterPath leaf = parseSvgPath(QStringLiteral("M12.4 5.6c-.1-1.7 1.2-3.4 2.9-3.6.2 1.8-1.3 3.5-2.9 3.6z"));
  p.fillPath(body, color);
  p.fillPath(leaf, color);
}

}  // namespace

void paintProviderLogo(QPainter& p, AuthProviderKind provider, double size, const QColor& color) {
  // The drawings scale the painter; save and restore give the caller its own transform and hints
  // back.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (provider) {
    case AuthProviderKind::google: paintGoogle(p, size); break;
    case AuthProviderKind::github: paintGithub(p, size, color); break;
    case AuthProviderKind::apple: paintApple(p, size, color); break;
  }
  p.restore();
}

ProviderLogoItem::ProviderLogoItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  resize();
  // Both colours are MEMBER properties without a setter of ours, so their shared signal is the
  // place to ask for a repaint.
  connect(this, &ProviderLogoItem::colorChanged, this, [this] { update(); });
}

QString ProviderLogoItem::provider() const {
  switch (provider_) {
    case AuthProviderKind::google: return QStringLiteral("google");
    case AuthProviderKind::apple: return QStringLiteral("apple");
    case AuthProviderKind::github: return QStringLiteral("github");
  }
  return {};
}

void ProviderLogoItem::setProvider(const QString& provider) {
  // An unknown name falls back to google, and provider() then reads back "google".
  const AuthProviderKind kind = provider == QLatin1String("apple")    ? AuthProviderKind::apple
                                : provider == QLatin1String("github") ? AuthProviderKind::github
                                                                      : AuthProviderKind::google;
  if (kind == provider_) return;
  provider_ = kind;
  // After provider_ is set, because the width depends on it.
  resize();
  emit providerChanged();
  update();
}

void ProviderLogoItem::setSize(qreal size) {
  if (qFuzzyCompare(size, size_)) return;
  size_ = size;
  resize();
  emit sizeChanged();
}

void ProviderLogoItem::resize() { setImplicitSize(providerLogoWidth(provider_, size_), size_); }

void ProviderLogoItem::paint(QPainter* painter) {
  // The logo is drawn at size_ from the top left corner, even if a layout gives the item more
  // room.
  const QColor c = color_.isValid() ? color_ : fallback_.isValid() ? fallback_ : QColor(Qt::black);
  paintProviderLogo(*painter, provider_, size_, c);
}

}  // namespace tavro

#include "moc_provider_logo_item.cpp"
