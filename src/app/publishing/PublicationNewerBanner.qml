import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavro.Core
import Tavro.Publishing

// The live site shows another version than the one being viewed.
Rectangle {
    id: banner
    objectName: "version-plus-recente"

    property bool busy: false
    signal updateClicked()

    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Theme.accentSoft

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6
        Text {
            Layout.fillWidth: true
            text: L10n.l10n.publishNewerTitle
            textFormat: Text.PlainText
            font: Theme.uiFont(14, 600)
            color: Theme.ink
        }
        Text {
            Layout.fillWidth: true
            text: L10n.l10n.publishNewerBody
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
        Button {
            objectName: "mettre-a-jour"
            highlighted: true
            enabled: !banner.busy
            text: L10n.l10n.publishUpdate
            Accessible.name: text
            onClicked: banner.updateClicked()
            BusyIndicator {
                anchors.centerIn: parent
                visible: banner.busy
                running: visible
                width: 18; height: 18
                Material.accent: Theme.onAccent
            }
        }
    }
}
