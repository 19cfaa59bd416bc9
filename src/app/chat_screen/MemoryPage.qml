import QtQuick
import Tavro.ChatScreen
import Tavro.Core
import Tavro.Memory

// The memory page of a sidebar page. Only SidebarPages loads this
// file, by address: naming the page anywhere else would load its module
// with the file that names it.
MemoryScreen {
    required property SidebarPages host

    conversations: host.chat.conversations
    replies: host.chat.replies
    session: host.session
    onBack: host.back()
}
