import QtQuick
import Tavro.Automations
import Tavro.Chat
import Tavro.ChatScreen
import Tavro.Core

// The pages the sidebar leads to, over the chat screen: the store-build entry
// ("build"), the tasks ("automations") and memory ("memory"). Settings open
// through SettingsLauncher, the projects through ProjectPageStack.
Rectangle {
    id: page
    objectName: "page-" + key

    /// Which page: "memory", "automations", "build".
    property string key
    /// The signed-in session, for the store-build entry.
    property SessionController session: null
    /// The chat state, for the tasks and memory pages.
    property ChatController chat: null
    signal back()

    color: Theme.background
    focus: true
    Keys.onEscapePressed: page.back()

    // The store builds' module loads with the page's first showing.
    Loader {
        anchors.fill: parent
        active: page.key === "build" && page.session !== null
        Component.onCompleted: setSource(Qt.resolvedUrl("StoreBuildPage.qml"), { host: page })
    }

    Loader {
        anchors.fill: parent
        active: page.key === "automations" && page.chat !== null
        sourceComponent: AutomationsScreen {
            api: page.chat.api
            opener: page.chat.opener
            replies: page.chat.replies
            onBack: page.back()
        }
    }

    // The memory page's module loads with the page's first showing.
    Loader {
        anchors.fill: parent
        active: page.key === "memory" && page.chat !== null
        Component.onCompleted: setSource(Qt.resolvedUrl("MemoryPage.qml"), { host: page })
    }
}
