import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// A member's week: the messages and a thin bar, one element for screen readers.
ColumnLayout {
    id: usage
    objectName: "usage-" + row.userId
    required property Item row
    readonly property color fill: row.tone(row.usageTone)
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: row.usageAccessible

    Text {
        Layout.fillWidth: true
        objectName: "usage-texte"
        text: usage.row.usageText
        textFormat: Text.PlainText
        // "12 Nachrichten diese Woche" is wider than the column: it wraps.
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12)
        color: Theme.inkMuted
        Accessible.ignored: true
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 4
        radius: 2
        color: Theme.surfaceMuted
        Accessible.ignored: true
        Rectangle {
            objectName: "usage-barre"
            width: parent.width * usage.row.percent / 100
            height: parent.height
            radius: 2
            color: usage.fill
        }
    }
}
