import QtQuick
import QtQuick.Layouts
import Tavro.Core

// The message box of the signed-out screens: plain (information) or error.
// Screen readers announce its text when it is shown or changes.
Rectangle {
    id: box

    property string text
    /// The error look.
    property bool error: false
    /// Opacity of the error background.
    property real errorTint: 0.07
    /// An optional small text button under the text, indented at the start.
    property string actionText
    property string actionObjectName

    signal actionTriggered()

    readonly property color glyphColor: error ? Theme.danger : Theme.accentInk

    implicitHeight: row.implicitHeight + 20
    implicitWidth: 320
    radius: 12
    color: error ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, errorTint) : Theme.accentSoft
    border.width: 1
    border.color: Qt.rgba(glyphColor.r, glyphColor.g, glyphColor.b, 0.3)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 8

        TavroIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            name: "info"
            size: 16
            color: box.glyphColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: box.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                lineHeight: 1.45
                color: box.error ? Theme.danger : Theme.ink
                Accessible.ignored: true
            }
            TextButton {
                objectName: box.actionObjectName
                visible: box.actionText !== ""
                Layout.leftMargin: -8
                text: box.actionText
                textColor: Theme.accentInk
                onClicked: box.actionTriggered()
            }
        }
    }
}
