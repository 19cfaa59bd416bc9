/*
 * Reorders an item's children by their y whenever the set of children changes. Each change goes
 * through schedule, which folds a burst of them into one queued restack.
 */
#include "widgets/delegate_tab_order.h"

#include <algorithm>

namespace tavro {

DelegateTabOrder::DelegateTabOrder(QObject* parent) : QObject(parent) {}

void DelegateTabOrder::setContent(QQuickItem* content) {
  if (content_ == content) return;
  disconnect(connection_);
  content_ = content;
  if (content_) connection_ = connect(content_, &QQuickItem::childrenChanged, this, &DelegateTabOrder::schedule);
  schedule();
  emit contentChanged();
}

void DelegateTabOrder::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  // After the view placed the rows it is building.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before restacking, so a change raised meanwhile can queue another pass.
        scheduled_ = false;
        restack(content_);
      },
      Qt::QueuedConnection);
}

bool DelegateTabOrder::restack(QQuickItem* content) {
  if (!content) return false;
  const QList<QQuickItem*> children = content->childItems();
  QList<QQuickItem*> sorted = children;
  // A stable sort leaves rows with equal y in their present order, so they cause no restacking.
  std::stable_sort(sorted.begin(), sorted.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
  // std::equal: QList's own == hands memcmp a null pointer for an empty list.
  if (std::equal(sorted.cbegin(), sorted.cend(), children.cbegin(), children.cend())) return false;
  // Children at y 40, 80, 0 sort to 0, 40, 80; each is then stacked after its already placed
  // predecessor.
  for (qsizetype i = 1; i < sorted.size(); ++i) sorted.at(i)->stackAfter(sorted.at(i - 1));
  return true;
}

}  // namespace tavro

#include "moc_delegate_tab_order.cpp"
