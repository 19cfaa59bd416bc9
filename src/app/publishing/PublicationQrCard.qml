import QtQuick
import Tavro.Core
import Tavro.Publishing

// A white card with the QR code of the site's full address and its caption.
Rectangle {
    id: card
    objectName: "qr-publication"

    property string address

    implicitWidth: 196
    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: "white"
    border.color: Theme.line

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 8
        QrCodeItem {
            objectName: "qr-code"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 164
            height: 164
            text: card.address
            Accessible.role: Accessible.Graphic
            Accessible.name: L10n.l10n.publishQrSemantics
        }
        Text {
            width: 172
            text: L10n.l10n.publishQrCaption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(12)
            color: "#55565f"
        }
    }
}
