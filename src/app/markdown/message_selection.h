#pragma once
// The attaching type of `MessageSelection.selectable`, by which a text of a
// message view opts in to the list's selection.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "markdown/message_selection_attached.h"

namespace tavro {

/// `MessageSelection.selectable: true` on a text.
class MessageSelection : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached only")
  QML_ATTACHED(MessageSelectionAttached)

 public:
  static MessageSelectionAttached* qmlAttachedProperties(QObject* object);
};

}  // namespace tavro
