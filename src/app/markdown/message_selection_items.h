#pragma once
// The texts of a message view that take part in the list's selection. A
// text opts in with the attached property `MessageSelection.selectable`
// (message_selection.h); both TextEdit and SpanText answer the same calls
// (positionAt, select, getText, length), so one selection drives either.

#include <QObject>
#include <QPointF>

class QQuickItem;

namespace tavro {

namespace selection_items {

/// The shown texts of a message view that opted in, top to bottom.
QList<QQuickItem*> textsOf(QQuickItem* view);
int length(QQuickItem* text);
/// The cursor position nearest a point of the text.
int positionAt(QQuickItem* text, const QPointF& point);
/// Selects [start, end); an empty range clears the text's selection.
void select(QQuickItem* text, int start, int end);
/// The text between two positions, line and paragraph breaks as "\n".
QString textBetween(QQuickItem* text, int start, int end);

}  // namespace selection_items

}  // namespace tavro
