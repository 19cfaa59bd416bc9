#pragma once
// An item that paints itself into one texture. While `culled` (far outside the
// visible part of a long reply) it keeps no texture at all, so memory follows
// what is on screen rather than the length of the reply.

#include <QQuickItem>

class QPainter;

namespace tavro {

class TextureItem : public QQuickItem {
  Q_OBJECT

  /// Drops the drawing (set by the block list for blocks far off screen).
  Q_PROPERTY(bool culled READ culled WRITE setCulled NOTIFY culledChanged)

 public:
  explicit TextureItem(QQuickItem* parent = nullptr);

  bool culled() const { return culled_; }
  void setCulled(bool culled);
  /// How many times the drawing was painted (for tests and the benchmark).
  int paintCount() const { return paints_; }
  /// Whether a texture is held now (for tests).
  bool holdsTexture() const { return holds_; }

 signals:
  void culledChanged();

 protected:
  virtual void paintContents(QPainter* painter) = 0;
  /// Paints again at the next frame.
  void repaint();
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  bool culled_ = false;
  bool dirty_ = true;
  int paints_ = 0;
  bool holds_ = false;
};

}  // namespace tavro
