#pragma once
// Puts an item among its siblings where Tab should reach it: the keyboard's
// focus chain follows the order of an item's children, and a list view adds
// its views in the order it makes them, which is not always their rows'
// (QML singleton "TabOrder"; QQuickItem's own stacking calls are not
// reachable from QML in Qt 6.4).
// Not `DelegateTabOrder`: rows that take their height late misorder by position.

#include <QtQml/qqmlregistration.h>

#include <QObject>

class QQuickItem;

namespace tavro {

class TabOrder : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit TabOrder(QObject* parent = nullptr) : QObject(parent) {}

  /// Moves `item` just before `sibling` among their parent's children; nothing
  /// when they are not siblings.
  Q_INVOKABLE void placeBefore(QQuickItem* item, QQuickItem* sibling) const;
  /// Moves `item` just after `sibling`.
  Q_INVOKABLE void placeAfter(QQuickItem* item, QQuickItem* sibling) const;
};

}  // namespace tavro
