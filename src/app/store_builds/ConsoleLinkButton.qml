import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.StoreBuilds

// Opens a store console page in the browser (https only; a failure says so
// in the snack bar).
OutlinedButton {
    id: button
    property string address

    implicitHeight: 38
    Accessible.name: text
    onClicked: BuildViews.openLink(address)

    contentItem: Row {
        spacing: 8
        TavroIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrowUpRight"; size: 16; color: Theme.ink }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: Theme.uiFont(14, 600)
            color: Theme.ink
            Accessible.ignored: true
        }
    }
}
