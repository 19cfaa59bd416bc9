/*
 * Creates the attached object with the QML object as parent, which deletes it in turn.
 */
#include "markdown/message_selection.h"

namespace tavro {

MessageSelectionAttached* MessageSelection::qmlAttachedProperties(QObject* object) {
  return new MessageSelectionAttached(object);
}

}  // namespace tavro

#include "moc_message_selection.cpp"
