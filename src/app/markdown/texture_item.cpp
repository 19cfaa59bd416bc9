#include "markdown/texture_item.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>
#include <cmath>
#include <memory>

namespace tavro {

namespace {

// A texture node that owns the texture it shows.
class OwnedTextureNode : public QSGSimpleTextureNode {
 public:
  void take(QSGTexture* texture) {
    setTexture(texture);
    owned_.reset(texture);
  }

 private:
  std::unique_ptr<QSGTexture> owned_;
};

}  // namespace

TextureItem::TextureItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void TextureItem::setCulled(bool culled) {
  if (culled == culled_) return;
  culled_ = culled;
  dirty_ = true;
  update();
  emit culledChanged();
}

void TextureItem::repaint() {
  dirty_ = true;
  update();
}

void TextureItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) repaint();
}

QSGNode* TextureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* node = static_cast<OwnedTextureNode*>(old);
  if (culled_ || width() <= 0 || height() <= 0 || !window()) {
    delete node;
    holds_ = false;
    return nullptr;
  }
  holds_ = true;
  if (!node) {
    node = new OwnedTextureNode;
    node->setFiltering(QSGTexture::Linear);
    dirty_ = true;
  }
  if (dirty_) {
    dirty_ = false;
    ++paints_;
    const qreal dpr = window()->effectiveDevicePixelRatio();
    QImage image(QSize(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
      paintContents(&painter);
    }
    node->take(window()->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
    // Whole device pixels, so the texture is never stretched by a fraction.
    node->setRect(QRectF(QPointF(0, 0), QSizeF(image.size()) / dpr));
  }
  return node;
}

}  // namespace tavro
