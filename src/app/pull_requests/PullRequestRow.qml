import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.PullRequests

// A labelled row of a pull request's details: the label in a 72-wide muted
// column, then the value as selectable text cut at `maximumLines`; the
// monospace form always runs left to right.
RowLayout {
    id: row

    property string label
    property string value
    property int maximumLines: 2
    property bool monospace: false

    spacing: 8
    Layout.fillWidth: true

    Text {
        Layout.preferredWidth: 72
        Layout.alignment: Qt.AlignTop
        text: row.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.uiFont(13)
        color: Theme.inkMuted
    }
    Item {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        implicitHeight: Math.min(valueText.implicitHeight, metrics.lineSpacing * row.maximumLines)
        clip: true

        FontMetrics {
            id: metrics
            font: valueText.font
        }
        TextEdit {
            id: valueText
            objectName: row.objectName + "-valeur"
            width: parent.width
            text: row.value
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: row.monospace ? TextEdit.WrapAnywhere : TextEdit.Wrap
            LayoutMirroring.enabled: row.monospace ? false : undefined
            horizontalAlignment: row.monospace ? TextEdit.AlignLeft : undefined
            font: row.monospace ? Theme.monoFont(12.5) : Theme.uiFont(13.5)
            color: Theme.ink
            Accessible.role: Accessible.StaticText
            Accessible.name: row.label + ": " + row.value
        }
    }
}
