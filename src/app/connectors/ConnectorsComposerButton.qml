import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Connectors
import Tavro.Core

// The composer's pill of active connectors: the hub glyph and their number,
// their names as tooltip; a tap opens the settings on the connectors page.
// The composer hides it for a guest and while no connector is active.
AbstractButton {
    id: button
    objectName: "connecteursComposer"

    property int count: 0
    property string tooltip: ""

    implicitHeight: 32
    implicitWidth: content.implicitWidth + 24
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    onClicked: SettingsRoute.open(button, "connectors")
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    PlainToolTip {
        visible: button.hovered
        text: button.tooltip
    }

    background: Rectangle {
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.line
    }
    FocusRing { radius: 16 }

    contentItem: Item {
        id: content
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            TavroIcon { anchors.verticalCenter: parent.verticalCenter; name: "hub"; size: 14; color: Theme.ink }
            Label {
                objectName: "connecteursComposer-nombre"
                anchors.verticalCenter: parent.verticalCenter
                text: (L10n.language, L10n.count(button.count))
                font: Theme.uiFont(13, Font.Medium)
                color: Theme.ink
            }
        }
    }
}
