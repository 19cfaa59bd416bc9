#include "widgets/viewport_span.h"

#include <algorithm>

namespace tavro {

ViewportSpan::ViewportSpan(QObject* parent) : QObject(parent) {}

void ViewportSpan::setTarget(QQuickItem* target) {
  if (target_ == target) return;
  target_ = target;
  rewire();
  emit targetChanged();
}

QQuickItem* ViewportSpan::viewAround(QQuickItem* item) {
  if (!item) return nullptr;
  QQuickItem* top = item;
  for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
    if (p->inherits("QQuickFlickable")) return p;
    top = p;
  }
  return top;
}

void ViewportSpan::rewire() {
  for (const QMetaObject::Connection& c : std::as_const(connections_)) disconnect(c);
  connections_.clear();
  view_ = viewAround(target_);
  // Scrolling moves the span at once. A move of the target or of an item
  // around it comes from a layout at work: the span follows once the layout
  // is done, or the list, growing as it builds rows, would make the layout
  // start over within its own pass.
  if (target_) {
    connections_ << connect(target_, &QQuickItem::heightChanged, this, &ViewportSpan::updateLater);
    // Every item between the target and its view moves it within the view;
    // a new parent changes the chain itself.
    for (QQuickItem* p = target_; p && p != view_; p = p->parentItem()) {
      connections_ << connect(p, &QQuickItem::yChanged, this, &ViewportSpan::updateLater);
      connections_ << connect(p, &QQuickItem::parentChanged, this, &ViewportSpan::rewire, Qt::QueuedConnection);
    }
  }
  if (view_ && view_ != target_) {
    connections_ << connect(view_, &QQuickItem::heightChanged, this, &ViewportSpan::updateLater);
    if (view_->inherits("QQuickFlickable"))
      connections_ << connect(view_, SIGNAL(contentYChanged()), this, SLOT(update()));
    else  // the topmost item: placed in a larger tree later
      connections_ << connect(view_, &QQuickItem::parentChanged, this, &ViewportSpan::rewire, Qt::QueuedConnection);
  }
  update();
}

void ViewportSpan::updateLater() {
  if (updateQueued_) return;
  updateQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        updateQueued_ = false;
        update();
      },
      Qt::QueuedConnection);
}

void ViewportSpan::update() {
  qreal top = 0;
  qreal bottom = 0;
  if (target_) {
    const qreal height = target_->height();
    if (view_ && view_ != target_) {
      top = std::clamp(view_->mapToItem(target_, QPointF(0, 0)).y(), 0.0, height);
      bottom = std::clamp(view_->mapToItem(target_, QPointF(0, view_->height())).y(), top, height);
    } else {
      bottom = height;
    }
  }
  if (qFuzzyCompare(top + 1, top_ + 1) && qFuzzyCompare(bottom + 1, bottom_ + 1)) return;
  top_ = top;
  bottom_ = bottom;
  emit spanChanged();
}

}  // namespace tavro

#include "moc_viewport_span.cpp"
