#pragma once
// The texts of a message view that take part in the list's selection. A
// text opts in with the attached property `MessageSelection.selectable`;
// both TextEdit and SpanText answer the same calls (positionAt, select,
// getText, length), so one selection drives either.

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tavro {

/// The attached object: `MessageSelection.selectable: true` on a text.
class MessageSelectionAttached : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  /// The text is part of the message list's selection.
  Q_PROPERTY(bool selectable READ selectable WRITE setSelectable NOTIFY selectableChanged)

 public:
  using QObject::QObject;
  bool selectable() const { return selectable_; }
  void setSelectable(bool selectable);

 signals:
  void selectableChanged();

 private:
  bool selectable_ = false;
};

class MessageSelection : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached only")
  QML_ATTACHED(MessageSelectionAttached)

 public:
  static MessageSelectionAttached* qmlAttachedProperties(QObject* object);
};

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
