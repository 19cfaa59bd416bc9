import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A store-build screen: an app bar (back, or close for a full-screen form,
// and the title) over the body. Escape leaves it. A focus scope: when the
// focused control goes (a cancel button once the build ends), the keys fall
// back to the screen rather than to the pages around it.
FocusScope {
    id: frame
    property StoreBuildController controller: null
    property var pages: null
    property bool fullscreenDialog: false
    /// Called with the result when the screen closes (set by the pages).
    property var resultHandler: null
    property string title
    default property alias body: bodyHolder.data
    /// Buttons at the end of the app bar (above the body, so they take clicks).
    property alias barActions: barActionsRow.data
    /// The pages are closing this screen.
    signal leaving()
    readonly property AppLocalizations l10n: L10n.l10n

    function leave() { if (pages) pages.closeWith(frame, null) }
    function finish(result) { if (pages) pages.closeWith(frame, result) }

    focus: true
    Keys.onEscapePressed: leave()
    Component.onCompleted: forceActiveFocus()
    // Back on top after the screen above closed: the keys are ours again.
    StackView.onActivated: forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8
        ToolButton {
            objectName: "retour-build"
            Accessible.name: frame.fullscreenDialog ? frame.l10n.close : frame.l10n.back
            onClicked: frame.leave()
            TavroIcon {
                anchors.centerIn: parent
                name: frame.fullscreenDialog ? "close" : "back"
                size: 22
                color: Theme.ink
                rightToLeft: frame.LayoutMirroring.enabled
            }
        }
        Label {
            Layout.fillWidth: true
            text: frame.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(18, 600)
            color: Theme.ink
        }
        Row {
            id: barActionsRow
            spacing: 4
        }
    }
    Item {
        id: bodyHolder
        anchors.top: bar.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
