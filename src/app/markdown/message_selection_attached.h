#pragma once
// What a text of a message view says of the list's selection: whether it
// takes part (`MessageSelection.selectable`).

#include <QObject>
#include <QtQml/qqmlregistration.h>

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

}  // namespace tavro
