import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A tinted block: the icon, the bold title when given, the body, and an
// optional action under them.
Rectangle {
    id: notice
    property string title
    property string body
    property string tone: "accent"
    property string icon: "info"
    property Component action: null
    readonly property color toneColor: tone === "ok" ? Theme.success
                                       : tone === "accent" ? Theme.accentInk
                                       : tone === "danger" ? Theme.danger
                                       : tone === "warning" ? Theme.warm : Theme.inkMuted

    width: parent ? parent.width : implicitWidth
    implicitHeight: row.implicitHeight + 28
    radius: 14
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.08)
    border.color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.45)
    border.width: 1

    RowLayout {
        id: row
        x: 14; y: 14
        width: notice.width - 28
        spacing: 12
        TavroIcon {
            Layout.alignment: Qt.AlignTop
            name: notice.icon
            size: 20
            color: notice.toneColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                visible: notice.title !== ""
                text: notice.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14, 700)
                color: Theme.ink
            }
            Text {
                objectName: "texte-avis"
                Layout.fillWidth: true
                text: notice.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: notice.title === "" ? Theme.ink : Theme.inkMuted
            }
            Loader {
                active: notice.action !== null
                visible: active
                sourceComponent: notice.action
                Layout.topMargin: 6
            }
        }
    }
}
