import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the pages the sidebar leads to until they land: the page's
// title and a back button over the chat screen. The store-build entry
// ("build"), the tasks ("automations") and memory ("memory") pages are real.
Rectangle {
    id: page
    objectName: "page-" + key

    /// Which page: "settings", "memory", "automations", "build".
    property string key
    property string title
    /// The signed-in session, for the store-build entry.
    property SessionController session: null
    /// The chat state, for the tasks and memory pages.
    property ChatController chat: null
    signal back()

    readonly property bool builtPage: (key === "build" && session !== null)
                                 || ((key === "automations" || key === "memory") && chat !== null)

    readonly property AppLocalizations l10n: L10n.l10n

    color: Theme.background
    focus: true
    Keys.onEscapePressed: page.back()
    Component.onCompleted: if (!builtPage) forceActiveFocus()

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
            chat: page.chat
            onBack: page.back()
        }
    }

    // The memory page's module loads with the page's first showing.
    Loader {
        anchors.fill: parent
        active: page.key === "memory" && page.chat !== null
        Component.onCompleted: setSource(Qt.resolvedUrl("MemoryPage.qml"), { host: page })
    }

    RowLayout {
        visible: !page.builtPage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8
        ToolButton {
            objectName: "retourPage"
            Accessible.name: page.l10n.back
            onClicked: page.back()
            TavroIcon { anchors.centerIn: parent; name: "back"; size: 22; color: Theme.ink; rightToLeft: page.LayoutMirroring.enabled }
        }
        Label {
            Layout.fillWidth: true
            text: page.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(18, 600)
            color: Theme.ink
        }
    }
}
