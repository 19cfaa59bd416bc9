#pragma once
// The logo mark, drawn by us.

#include <QColor>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tavro {

/// The mark on a 32 × 32 grid scaled to the box's shorter side.
void paintMark(QPainter& painter, const QSizeF& box, const QColor& tile, const QColor& arch, const QColor& dot);

class TavroMarkItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(TavroMarkPainter)
  Q_PROPERTY(QColor tileColor MEMBER tile_ NOTIFY colorsChanged)
  Q_PROPERTY(QColor archColor MEMBER arch_ NOTIFY colorsChanged)
  Q_PROPERTY(QColor dotColor MEMBER dot_ NOTIFY colorsChanged)

 public:
  explicit TavroMarkItem(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

 signals:
  void colorsChanged();

 private:
  QColor tile_, arch_, dot_;
};

}  // namespace tavro
