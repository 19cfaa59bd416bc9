#include "widgets/far_drawing_root.h"

#include <QQuickWindow>
#include <algorithm>
#include <cmath>

#include "widgets/viewport_span.h"

namespace tavro {

FarDrawingRoot::FarDrawingRoot(QObject* parent) : QObject(parent) {}

void FarDrawingRoot::setTarget(QQuickItem* target) {
  if (target_ == target) return;
  target_ = target;
  rewire();
  emit targetChanged();
}

bool FarDrawingRoot::isFar(const QQuickItem* item) {
  if (!item) return false;
  QQuickItem* view = ViewportSpan::viewAround(const_cast<QQuickItem*>(item));
  QQuickItem* content = view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
  if (!content) content = view;
  if (!content || content == item) return false;
  const QPointF top = item->mapToItem(content, QPointF(0, 0));
  const QPointF bottom = item->mapToItem(content, QPointF(item->width(), item->height()));
  return std::max({std::abs(top.x()), std::abs(top.y()), std::abs(bottom.x()), std::abs(bottom.y())}) > kFar;
}

void FarDrawingRoot::rewire() {
  for (const QMetaObject::Connection& c : std::as_const(connections_)) disconnect(c);
  connections_.clear();
  disconnect(frame_);
  frame_ = {};
  window_ = target_ ? target_->window() : nullptr;
  if (!target_) return;
  connections_ << connect(target_, &QQuickItem::windowChanged, this, &FarDrawingRoot::rewire);
  connections_ << connect(target_, &QQuickItem::heightChanged, this, &FarDrawingRoot::changed);
  // Placed anew (a view made again far down, or moved by what is above it).
  if (QQuickItem* parent = target_->parentItem())
    connections_ << connect(parent, &QQuickItem::yChanged, this, &FarDrawingRoot::changed);
  changed();
}

void FarDrawingRoot::changed() {
  if (!window_ || frame_) return;
  // Swapped on the render thread: looked at here once the frame is shown,
  // when the scene graph has the target's nodes.
  frame_ = connect(window_, &QQuickWindow::frameSwapped, this, &FarDrawingRoot::afterFrame, Qt::QueuedConnection);
}

void FarDrawingRoot::afterFrame() {
  disconnect(frame_);
  frame_ = {};
  if (!target_ || !isFar(target_)) return;
  // The origin only matters to a scale or a rotation: with neither, a new one
  // changes the transform without moving anything.
  if (target_->scale() != 1 || target_->rotation() != 0) return;
  target_->setTransformOrigin(target_->transformOrigin() == QQuickItem::TopLeft ? QQuickItem::Center
                                                                                 : QQuickItem::TopLeft);
}

}  // namespace tavro

#include "moc_far_drawing_root.cpp"
