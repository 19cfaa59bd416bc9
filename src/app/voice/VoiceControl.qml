import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Voice

// A control of voice mode: a circular button with its label under it.
ColumnLayout {
    id: control
    property string glyph: ""
    property string label: ""
    property string tooltip: label
    property bool toggled: false
    property bool danger: false
    signal clicked()
    spacing: 6

    ComposerRoundButton {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 56
        implicitHeight: 56
        glyph: control.glyph
        glyphSize: 22
        tooltip: control.tooltip
        fill: control.danger ? Theme.danger : control.toggled ? Theme.ink : Theme.surface
        glyphColor: control.danger ? Theme.onAccent : control.toggled ? Theme.background : Theme.ink
        Accessible.name: control.label
        Accessible.checkable: !control.danger
        Accessible.checked: control.toggled
        onClicked: control.clicked()
    }
    Label {
        Layout.fillWidth: true
        text: control.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.inkMuted
        font.family: Theme.uiFont
        font.pixelSize: 12
    }
}
