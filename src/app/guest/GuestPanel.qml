import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Guest

// A guest card on the soft accent: the leading element beside the title and
// the detail, then two buttons, side by side with equal widths from an inner
// width of 380, else stacked across the width, primary first.
Item {
    id: panel

    property Component leading: null
    property string title
    property string detail
    property string primaryLabel
    property string secondaryLabel
    signal primaryClicked()
    signal secondaryClicked()

    readonly property alias innerWidth: content.width
    readonly property bool sideBySide: content.width >= 380

    implicitHeight: content.implicitHeight + 40
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title

    GuestCardBackground {
        anchors.fill: parent
        radius: 24
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            Loader {
                Layout.alignment: Qt.AlignTop
                sourceComponent: panel.leading
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    Layout.fillWidth: true
                    text: panel.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.serifFont(19, 500)
                    color: Theme.ink
                }
                Label {
                    objectName: "panneau-invite-detail"
                    Layout.fillWidth: true
                    text: panel.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13.5)
                    color: Theme.inkMuted
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: panel.sideBySide ? 2 : 1
            columnSpacing: 10
            rowSpacing: 8

            PrimaryButton {
                objectName: "panneau-invite-principal"
                Layout.preferredWidth: panel.sideBySide ? (content.width - 10) / 2 : content.width
                implicitHeight: 44
                text: panel.primaryLabel
                onClicked: panel.primaryClicked()
            }

            OutlinedButton {
                objectName: "panneau-invite-secondaire"
                Layout.preferredWidth: panel.sideBySide ? (content.width - 10) / 2 : content.width
                implicitHeight: 44
                text: panel.secondaryLabel
                onClicked: panel.secondaryClicked()
            }
        }
    }
}
