#pragma once
// The chat screen's keyboard shortcuts as a table: what a key-down does in
// the screen's present situation. Control stands for the command key of the
// platform (Qt maps the Mac's command key to it).

#include <Qt>

namespace tavro {

enum class ChatShortcut {
  none,            ///< not handled: the key goes on to the focused control
  cancelEdit,      ///< Escape while a message is being edited
  closeDrawer,     ///< Escape with the drawer open
  closePanel,      ///< Escape with the side panel shown
  openDrawerThenSearch,  ///< Control+K with a closed drawer: open it, then focus the search
  focusSearch,     ///< Control+K otherwise
  newConversation  ///< Control+Shift+O
};

/// What the screen is showing when a key goes down.
struct ChatShortcutContext {
  bool onTop = true;         ///< the chat screen is the top page
  bool editing = false;      ///< a message of the person is being edited
  bool drawerExists = false; ///< the sidebar sits in a drawer
  bool drawerOpen = false;
  bool panelOpen = false;    ///< a panel reference exists
  bool wide = false;         ///< the layout is at least 1000 wide (the panel can show)
};

/// Key-downs only; auto-repeats are the caller's to drop.
ChatShortcut chatShortcutFor(int key, Qt::KeyboardModifiers modifiers, const ChatShortcutContext& context);

}  // namespace tavro
