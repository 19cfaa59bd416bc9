import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Auth
import Tavro.Core

// The frame of a sign-in step: a top bar with back and the language button,
// then the step's content in a column at most 400 wide, centred, scrolling
// when too tall and centred vertically when short.
Rectangle {
    id: scaffold
    color: Theme.background

    /// The step's content.
    default property alias content: column.data

    signal back()
    signal language()

    readonly property AppLocalizations l10n: L10n.l10n

    Item {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 52

        ToolButton {
            id: backButton
            objectName: "authBack"
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: scaffold.l10n.back
            PlainToolTip {
                visible: backButton.hovered
                text: scaffold.l10n.back
            }
            onClicked: scaffold.back()
            TavroIcon {
                anchors.centerIn: parent
                name: "back"
                size: 22
                color: Theme.ink
            }
        }
        ToolButton {
            id: languageButton
            objectName: "authLanguage"
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: scaffold.l10n.languageTitle
            PlainToolTip {
                visible: languageButton.hovered
                text: scaffold.l10n.languageTitle
            }
            onClicked: scaffold.language()
            TavroIcon {
                anchors.centerIn: parent
                name: "globe"
                size: 22
                color: Theme.ink
            }
        }
    }

    Flickable {
        id: flick
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(400, flick.width - 48)
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.contentHeight - implicitHeight) / 2)
            spacing: 0
        }
    }
}
