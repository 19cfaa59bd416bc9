import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A block on the surface colour with a thin border; with a title, a header
// row (title, subtitle below, the trailing control at the end) before the child.
Rectangle {
    id: card
    property string title
    property string subtitle
    property Component trailing: null
    property real padding: 18
    property real innerSpacing: 14
    default property alias content: body.data

    width: parent ? parent.width : implicitWidth
    implicitHeight: column.implicitHeight + 2 * padding
    color: Theme.surface
    border.color: Theme.line
    border.width: 1
    radius: 16

    // A plain column with explicit widths: a layout would give a part whose
    // implicit width is zero (a guide) no width at all.
    Column {
        id: column
        x: card.padding
        y: card.padding
        width: Math.max(0, card.width - 2 * card.padding)
        spacing: card.innerSpacing
        RowLayout {
            visible: card.title !== ""
            width: parent.width
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.displayFont(18)
                    color: Theme.ink
                }
                Text {
                    Layout.fillWidth: true
                    visible: card.subtitle !== ""
                    text: card.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                }
            }
            Loader {
                active: card.trailing !== null
                sourceComponent: card.trailing
                Layout.alignment: Qt.AlignTop
            }
        }
        Column {
            id: body
            width: parent.width
            spacing: card.innerSpacing
        }
    }
}
