import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A choice of the run sheet: icon, title and subtitle with a checkbox (a
// file) or a switch (a store). The whole row flips it; a disabled row is
// faded. An on row is tinted and outlined in the accent colour.
AbstractButton {
    id: choice
    property string iconName
    property string title
    property string subtitle
    property bool switchRow: false
    signal toggled()

    checkable: false
    opacity: enabled ? 1 : 0.5
    implicitHeight: row.implicitHeight + 24
    Accessible.name: title
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    onClicked: toggled()
    background: Rectangle {
        radius: 14
        color: choice.checked ? Theme.accentSoft : Theme.surface
        border.color: choice.checked ? Theme.accent : Theme.line
        FocusRing { radius: 17 }
    }
    contentItem: Item {}
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        TavroIcon { name: choice.iconName; size: 20; color: Theme.ink }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text { Layout.fillWidth: true; text: choice.title; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(14.5, 600); color: Theme.ink }
            Text { Layout.fillWidth: true; visible: text !== ""; text: choice.subtitle; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(13); color: Theme.inkMuted }
        }
        CheckBox {
            visible: !choice.switchRow
            checked: choice.checked
            enabled: choice.enabled
            focusPolicy: Qt.NoFocus
            onClicked: choice.toggled()
            Accessible.ignored: true
        }
        Switch {
            visible: choice.switchRow
            checked: choice.checked
            enabled: choice.enabled
            focusPolicy: Qt.NoFocus
            onClicked: choice.toggled()
            Accessible.ignored: true
        }
    }
}
