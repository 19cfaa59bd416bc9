/*
 * Restacks an item directly before or after a sibling, and does nothing when either is null, both
 * are the same item, or they share no parent.
 */
#include "widgets/tab_order.h"

#include <QQuickItem>

namespace tavro {

namespace {
bool siblings(const QQuickItem* item, const QQuickItem* sibling) {
  return item && sibling && item != sibling && item->parentItem() && item->parentItem() == sibling->parentItem();
}
}  // namespace

void TabOrder::placeBefore(QQuickItem* item, QQuickItem* sibling) const {
  if (siblings(item, sibling)) item->stackBefore(sibling);
}

void TabOrder::placeAfter(QQuickItem* item, QQuickItem* sibling) const {
  if (siblings(item, sibling)) item->stackAfter(sibling);
}

}  // namespace tavro

#include "moc_tab_order.cpp"
