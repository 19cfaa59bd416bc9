#include "markdown/texture_item.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>
#include <algorithm>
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

TextureItem::~TextureItem() { QObject::disconnect(frames_); }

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

void TextureItem::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  if (change == ItemSceneChange) followWindow(data.window);
}

// A tiled item moves with whatever scrolls it, which tells it nothing: before
// each frame it looks whether the tiles near the window's area changed.
void TextureItem::followWindow(QQuickWindow* window) {
  QObject::disconnect(frames_);
  if (window) frames_ = connect(window, &QQuickWindow::afterAnimating, this, &TextureItem::checkTiles);
}

void TextureItem::checkTiles() {
  if (culled_ || !tiled()) return;
  const std::vector<Tile> wanted = wantedTiles();
  bool same = wanted.size() == held_.size();
  for (size_t i = 0; same && i < wanted.size(); ++i) same = held_.count(wanted[i]) > 0;
  if (!same) update();
}

bool TextureItem::tiled() const {
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
  return qint64(std::ceil(width() * dpr)) * qint64(std::ceil(height() * dpr)) > kTiledArea;
}

std::vector<TextureItem::Tile> TextureItem::wantedTiles() const {
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
  const int columns = int(std::ceil(width() * dpr / kTile));
  const int rows = int(std::ceil(height() * dpr / kTile));
  QRectF area(0, 0, width(), height());
  if (tiled() && window()) {
    // The window's area in this item's coordinates, and half a tile around.
    const QRectF shown = mapRectFromScene(QRectF(QPointF(0, 0), QSizeF(window()->size())));
    const qreal margin = kTile / dpr / 2;
    area = area.intersected(shown.adjusted(-margin, -margin, margin, margin));
  }
  std::vector<Tile> out;
  if (area.isEmpty()) return out;
  const int firstColumn = std::clamp(int(area.left() * dpr / kTile), 0, columns - 1);
  const int lastColumn = std::clamp(int(area.right() * dpr / kTile), 0, columns - 1);
  const int firstRow = std::clamp(int(area.top() * dpr / kTile), 0, rows - 1);
  const int lastRow = std::clamp(int(area.bottom() * dpr / kTile), 0, rows - 1);
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) out.emplace_back(c, r);
  }
  return out;
}

QSGNode* TextureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  if (culled_ || width() <= 0 || height() <= 0 || !window()) {
    delete old;
    held_.clear();
    holds_ = false;
    return nullptr;
  }
  // A new tree (the first, or the scene's made again) holds no tile yet.
  if (!old) held_.clear();
  QSGNode* root = old ? old : new QSGNode;
  const qreal dpr = window()->effectiveDevicePixelRatio();
  const QSize whole(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
  const std::vector<Tile> wanted = wantedTiles();
  // Tiles no longer wanted go, with their textures.
  for (auto it = held_.begin(); it != held_.end();) {
    if (std::find(wanted.begin(), wanted.end(), it->first) != wanted.end()) {
      ++it;
      continue;
    }
    root->removeChildNode(it->second);
    delete it->second;
    it = held_.erase(it);
  }
  bool painted = false;
  for (const Tile& tile : wanted) {
    auto [it, made] = held_.try_emplace(tile, nullptr);
    if (!made && !dirty_) continue;
    if (made) {
      auto* node = new OwnedTextureNode;
      node->setFiltering(QSGTexture::Linear);
      it->second = node;
    }
    // The tile's part of the drawing, in whole device pixels, so the texture
    // is never stretched by a fraction.
    const QRect pixels = QRect(tile.first * kTile, tile.second * kTile, kTile, kTile).intersected(QRect(QPoint(), whole));
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
      const QRectF logical(QPointF(pixels.topLeft()) / dpr, QSizeF(pixels.size()) / dpr);
      painter.translate(-logical.topLeft());
      painter.setClipRect(logical);
      paintContents(&painter);
    }
    auto* node = static_cast<OwnedTextureNode*>(it->second);
    node->take(window()->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
    node->setRect(QRectF(QPointF(pixels.topLeft()) / dpr, QSizeF(pixels.size()) / dpr));
    // Added only once it has its texture: the software renderer reads a new
    // node's texture the moment the node joins the tree.
    if (made) root->appendChildNode(node);
    painted = true;
  }
  if (painted) ++paints_;
  dirty_ = false;
  holds_ = !held_.empty();
  return root;
}

}  // namespace tavro

#include "moc_texture_item.cpp"
