import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Publishing

// The site's address with its copy control: a labelled button ("Copy
// link", then "Link copied" for 2 s), or an icon alone when compact.
Rectangle {
    id: pill
    objectName: "lien-publication"

    property string address
    property bool copied: false
    property bool compact: false
    signal copyClicked()

    implicitHeight: Math.max(52, row.implicitHeight + 16)
    radius: 14
    color: Theme.surfaceMuted
    border.color: Theme.line
    Accessible.name: L10n.l10n.publishLinkLabel

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 8
        spacing: 8

        TavroIcon { name: "lock"; size: 15; color: Theme.success }
        Text {
            Layout.fillWidth: true
            text: pill.address
            textFormat: Text.PlainText
            font: Theme.monoFont(13.5)
            color: Theme.ink
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
            LayoutMirroring.enabled: false
            horizontalAlignment: Text.AlignLeft
        }
        ToolButton {
            id: copyButton
            objectName: "copier-lien"
            visible: pill.compact && !pill.copied
            icon.width: 16
            Accessible.name: L10n.l10n.publishCopyLink
            PlainToolTip {
                visible: copyButton.hovered
                text: L10n.l10n.publishCopyLink
            }
            contentItem: Item {
                implicitWidth: 16
                implicitHeight: 16
                TavroIcon { anchors.centerIn: parent; name: "copy"; size: 16; color: Theme.ink }
            }
            onClicked: pill.copyClicked()
        }
        Button {
            objectName: "copier-lien-texte"
            visible: !pill.compact || pill.copied
            flat: true
            text: pill.copied ? L10n.l10n.publishLinkCopied : L10n.l10n.publishCopyLink
            Accessible.name: text
            onClicked: pill.copyClicked()
            contentItem: Row {
                spacing: 6
                TavroIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: pill.copied ? "check" : "copy"
                    size: 15
                    color: pill.copied ? Theme.success : Theme.ink
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pill.copied ? L10n.l10n.publishLinkCopied : L10n.l10n.publishCopyLink
                    textFormat: Text.PlainText
                    font: Theme.uiFont(13, 600)
                    color: pill.copied ? Theme.success : Theme.ink
                }
            }
        }
    }
}
