import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Core

// A settings row with an icon, a title, a description and a switch; the whole
// row is one tap target. `locked` shows a lock instead of the switch.
AbstractButton {
    id: row

    property string glyph
    property string title
    property string description
    property string note
    property bool switchedOn: false
    property bool divider: false
    property bool locked: false
    signal toggled(bool value)

    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 24
    padding: 14
    opacity: locked ? 0.6 : 1
    focusPolicy: locked ? Qt.NoFocus : Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: !locked
    Accessible.checked: switchedOn
    Accessible.name: title
    Accessible.description: note !== "" ? description + ", " + note : description
    onClicked: if (!locked) row.toggled(!row.switchedOn)
    Keys.onSpacePressed: if (!locked) row.toggled(!row.switchedOn)

    background: Rectangle {
        radius: 14
        color: !row.locked && row.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.04) : "transparent"
        Rectangle {
            visible: row.divider
            anchors { top: parent.top; left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
            height: 1
            color: Theme.line
        }
    }
    contentItem: RowLayout {
        id: content
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 9
            color: Theme.accentSoft
            TavroIcon { anchors.centerIn: parent; name: row.glyph; size: 18; color: Theme.accentInk }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5, 500)
                color: Theme.ink
            }
            Text {
                Layout.fillWidth: true
                text: row.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
            Text {
                objectName: "note"
                Layout.fillWidth: true
                visible: row.note !== ""
                text: row.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12, 600)
                color: Theme.inkMuted
            }
        }
        Switch {
            objectName: "interrupteur"
            visible: !row.locked
            checked: row.switchedOn
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true
            onToggled: row.toggled(checked)
        }
        TavroIcon { visible: row.locked; name: "lock"; size: 18; color: Theme.inkMuted }
    }
    FocusRing {}
}
