import QtQuick
import QtQuick.Layouts
import Tavro

// STAND-IN for the guest home until it lands: a guest's empty conversation,
// with the banner and the card (the composer or a guest card) it is given.
Item {
    id: home
    objectName: "guestHome"

    property bool wide: true
    property Component banner: null
    property Component card: null

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(640, home.width - (home.wide ? 56 : 24))
        spacing: 16

        TavroMark {
            Layout.alignment: Qt.AlignHCenter
            size: home.wide ? 48 : 42
        }

        Loader {
            Layout.fillWidth: true
            active: home.banner !== null
            visible: active
            sourceComponent: home.banner
        }

        Loader {
            Layout.fillWidth: true
            sourceComponent: home.card
        }
    }
}
