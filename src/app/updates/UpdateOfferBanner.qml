import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Updates

// The optional update as a small raised card over the program.
Rectangle {
    id: banner
    objectName: "mise-a-jour-disponible"

    property UpdateController controller: null
    readonly property bool working: controller !== null && controller.working
    readonly property bool downloaded: controller !== null && controller.downloaded
    readonly property bool failed: controller !== null && controller.failed
    readonly property bool opened: controller !== null && controller.opened

    LayoutMirroring.enabled: TavroApp.rightToLeft
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + 28
    height: implicitHeight
    radius: 16
    color: Theme.surface
    border.color: Theme.line
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title.text + ", " + body.text

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 3
        z: -1
        radius: parent.radius
        color: Theme.shadow
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                Layout.alignment: Qt.AlignTop
                radius: 10
                color: Theme.accentSoft
                TavroIcon {
                    anchors.centerIn: parent
                    visible: !banner.working
                    name: "download"
                    size: 18
                    color: Theme.accentInk
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: banner.working
                    running: visible
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 3
                Text {
                    id: title
                    objectName: "mise-a-jour-titre"
                    Layout.fillWidth: true
                    text: banner.controller ? banner.controller.offerTitle : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14.5, Font.DemiBold)
                    color: Theme.ink
                }
                Text {
                    id: body
                    objectName: "mise-a-jour-texte"
                    Layout.fillWidth: true
                    text: banner.controller ? banner.controller.offerBody : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                }
                Text {
                    objectName: "mise-a-jour-notes"
                    Layout.fillWidth: true
                    visible: !banner.working && !banner.downloaded && !banner.failed && !banner.opened && text !== ""
                    text: banner.controller ? banner.controller.notes : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
                Text {
                    objectName: "mise-a-jour-echec"
                    Layout.fillWidth: true
                    visible: banner.failed
                    text: L10n.l10n.updateFailed
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(12.5)
                    color: Theme.danger
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            visible: !banner.working
            spacing: 8
            TextButton {
                objectName: "mise-a-jour-plus-tard"
                visible: !banner.downloaded
                text: L10n.l10n.inviteLater
                onClicked: banner.controller.postpone()
            }
            PrimaryButton {
                objectName: "mise-a-jour-bouton"
                implicitHeight: 40
                leftPadding: 18
                rightPadding: 18
                text: banner.controller ? banner.controller.mainButtonText : ""
                onClicked: banner.downloaded ? banner.controller.finishDownloaded()
                                                                        : banner.controller.startUpdate()
            }
        }
    }
}
