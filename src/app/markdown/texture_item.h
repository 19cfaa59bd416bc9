#pragma once
// An item that paints itself into textures. While `culled` (far outside the
// visible part of a long reply) it keeps no texture at all, so memory follows
// what is on screen rather than the length of the reply. An item larger than
// a few screens (a wide and long table, a long paragraph) is painted in
// tiles, and only the tiles near the window's visible area hold a texture:
// they are painted as the item scrolls into sight and dropped as it leaves.

#include <QQuickItem>
#include <map>
#include <utility>

class QPainter;
class QSGNode;

namespace tavro {

class TextureItem : public QQuickItem {
  Q_OBJECT

  /// Drops the drawing (set by the block list for blocks far off screen).
  Q_PROPERTY(bool culled READ culled WRITE setCulled NOTIFY culledChanged)

 public:
  /// Side of a tile in device pixels.
  static constexpr int kTile = 1024;
  /// Items of more device pixels than this are tiled.
  static constexpr qint64 kTiledArea = qint64(kTile) * kTile * 3;

  explicit TextureItem(QQuickItem* parent = nullptr);
  ~TextureItem() override;

  bool culled() const { return culled_; }
  void setCulled(bool culled);
  /// How many times the drawing was painted (for tests and the benchmark).
  int paintCount() const { return paints_; }
  /// Whether a texture is held now (for tests).
  bool holdsTexture() const { return holds_; }
  /// Tiles holding a texture now (for tests and the benchmark).
  int tileCount() const { return int(held_.size()); }

 signals:
  void culledChanged();

 protected:
  virtual void paintContents(QPainter* painter) = 0;
  /// Paints again at the next frame.
  void repaint();
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;

 private:
  using Tile = std::pair<int, int>;  // column, row
  bool tiled() const;
  /// The tiles to hold: every one of an untiled item, else those near the
  /// window's area.
  std::vector<Tile> wantedTiles() const;
  void followWindow(QQuickWindow* window);
  void checkTiles();

  bool culled_ = false;
  bool dirty_ = true;
  int paints_ = 0;
  bool holds_ = false;
  // Tiles with a texture, each its node (kept in the scene's tree).
  std::map<Tile, QSGNode*> held_;
  QMetaObject::Connection frames_;
};

}  // namespace tavro
