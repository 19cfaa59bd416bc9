#include "markdown/message_selection_items.h"

#include <QQuickItem>
#include <QtQml/qqml.h>
#include <algorithm>

#include "markdown/message_selection.h"

namespace tavro {

namespace selection_items {

namespace {

bool optedIn(QQuickItem* item) {
  const auto* attached =
      qobject_cast<MessageSelectionAttached*>(qmlAttachedPropertiesObject<MessageSelection>(item, false));
  return attached && attached->selectable();
}

void collectSelectable(QQuickItem* item, QList<QQuickItem*>& out) {
  // Hidden parts (a folded thinking text, a part the reply does not show) take no part.
  if (!item->isVisible() || item->height() <= 0) return;
  if (optedIn(item)) {
    out.append(item);
    return;
  }
  for (QQuickItem* child : item->childItems()) collectSelectable(child, out);
}

}  // namespace

QList<QQuickItem*> textsOf(QQuickItem* view) {
  QList<QQuickItem*> out;
  if (!view) return out;
  collectSelectable(view, out);
  // Tree order is mostly reading order; the blocks of a reply are placed by
  // their list, so order by height in the view, ties in tree order.
  std::stable_sort(out.begin(), out.end(), [view](QQuickItem* a, QQuickItem* b) {
    return a->mapToItem(view, QPointF(0, 0)).y() < b->mapToItem(view, QPointF(0, 0)).y();
  });
  return out;
}

int length(QQuickItem* text) { return text ? text->property("length").toInt() : 0; }

int positionAt(QQuickItem* text, const QPointF& point) {
  int position = 0;
  QMetaObject::invokeMethod(text, "positionAt", Q_RETURN_ARG(int, position), Q_ARG(qreal, point.x()),
                            Q_ARG(qreal, point.y()));
  return std::clamp(position, 0, length(text));
}

void select(QQuickItem* text, int start, int end) {
  if (start >= end) {
    QMetaObject::invokeMethod(text, "deselect");
    return;
  }
  QMetaObject::invokeMethod(text, "select", Q_ARG(int, start), Q_ARG(int, end));
}

QString textBetween(QQuickItem* text, int start, int end) {
  if (start >= end) return {};
  QString part;
  QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, part), Q_ARG(int, start), Q_ARG(int, end));
  part.replace(QChar(0x2028), QLatin1Char('\n'));
  part.replace(QChar(0x2029), QLatin1Char('\n'));
  return part;
}

}  // namespace selection_items

}  // namespace tavro
