import QtQuick
import QtQuick.Layouts
import Tavro.Core

// A card of settings rows: the surface colour, a thin border, rounded corners.
Rectangle {
    id: card

    default property alias content: column.data
    /// Space around the content (rows are placed with none).
    property real padding: 0

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 2 * padding
    color: Theme.surface
    border.color: Theme.line
    border.width: 1
    radius: 14

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: card.padding
        spacing: 0
    }
}
