#pragma once
// The part of an item that its page shows: the rows of the item inside the
// visible part of the nearest Flickable around it (else of the topmost item,
// the window), in the item's own coordinates. A list placed in a page that
// scrolls as a whole builds only the rows of that span (QML "ViewportSpan",
// used by PageListView). It follows the page's scrolling, the sizes of the
// view and the item, and every move of the item or of an item around it.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tavro {

class ViewportSpan : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The item whose visible part is followed.
  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
  /// The first row of the target that shows, from 0 to its height.
  Q_PROPERTY(qreal top READ top NOTIFY spanChanged)
  /// One past the last row that shows, from `top` to the target's height.
  Q_PROPERTY(qreal bottom READ bottom NOTIFY spanChanged)

 public:
  explicit ViewportSpan(QObject* parent = nullptr);

  QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);
  qreal top() const { return top_; }
  qreal bottom() const { return bottom_; }

  /// The view the span is taken in: the nearest Flickable around `item`, else
  /// its topmost ancestor; null for no item.
  static QQuickItem* viewAround(QQuickItem* item);

 signals:
  void targetChanged();
  void spanChanged();

 private slots:
  /// Follows the items from the target up to its view again.
  void rewire();
  void update();
  /// `update` once the event loop is back: after the layout at work.
  void updateLater();

 private:

  QPointer<QQuickItem> target_;
  QPointer<QQuickItem> view_;
  QList<QMetaObject::Connection> connections_;
  qreal top_ = 0;
  qreal bottom_ = 0;
  bool updateQueued_ = false;
};

}  // namespace tavro
