import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.StoreBuilds

// A capsule tinted with its tone: a spinner while busy, else the icon, else
// a dot; then the text on one line.
Rectangle {
    id: pill
    property string text
    /// "ok", "accent", "danger", "muted" or "warning".
    property string tone: "muted"
    property string icon
    property bool busy: false
    readonly property color toneColor: tone === "ok" ? Theme.success
                                       : tone === "accent" ? Theme.accentInk
                                       : tone === "danger" ? Theme.danger
                                       : tone === "warning" ? Theme.warm : Theme.inkMuted

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 26
    radius: height / 2
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.12)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Item {
            width: 14; height: 14
            anchors.verticalCenter: parent.verticalCenter
            BusyIndicator {
                visible: pill.busy
                running: visible
                anchors.fill: parent
                padding: 0
            }
            TavroIcon {
                visible: !pill.busy && pill.icon !== ""
                anchors.centerIn: parent
                name: pill.icon
                size: 14
                color: pill.toneColor
            }
            Rectangle {
                visible: !pill.busy && pill.icon === ""
                anchors.centerIn: parent
                width: 7; height: 7; radius: 3.5
                color: pill.toneColor
            }
        }
        Text {
            text: pill.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: Math.min(Math.ceil(implicitWidth), 260)
            font: Theme.uiFont(12, 700)
            color: pill.toneColor
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
