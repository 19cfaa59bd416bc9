/*
 * Maps a key press and the screen's state to one shortcut, with no effects of its own.
 */
#include "chat_screen/chat_shortcuts.h"

namespace tavro {

ChatShortcut chatShortcutFor(int key, Qt::KeyboardModifiers modifiers, const ChatShortcutContext& context) {
  if (!context.onTop) return ChatShortcut::none;
  // The keypad flag says where a key is, not what it means.
  modifiers &= ~Qt::KeypadModifier;
  // One Escape undoes one thing: with an edit going on beside an open panel, the first press
  // cancels the edit and the next closes the panel.
  if (key == Qt::Key_Escape) {
    if (context.editing) return ChatShortcut::cancelEdit;
    if (context.drawerExists && context.drawerOpen) return ChatShortcut::closeDrawer;
    if (context.panelOpen && context.wide) return ChatShortcut::closePanel;
    return ChatShortcut::none;
  }
  const bool control = modifiers.testFlag(Qt::ControlModifier);
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  // Ctrl with Alt is left alone, as AltGr arrives that way on Windows and types characters.
  if (!control || modifiers.testFlag(Qt::AltModifier)) return ChatShortcut::none;
  if (key == Qt::Key_K && !shift)
    return context.drawerExists && !context.drawerOpen ? ChatShortcut::openDrawerThenSearch : ChatShortcut::focusSearch;
  if (key == Qt::Key_O && shift) return ChatShortcut::newConversation;
  return ChatShortcut::none;
}

}  // namespace tavro
