import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Publishing

// Publishing needs an account: a guest is invited to create one or log in.
AdaptiveSheet {
    id: sheet
    objectName: "compte-publication"

    signal accountRequested()
    maxWidth: 440

    function openAccount() {
        close()
        accountRequested()
    }

    ColumnLayout {
        x: 24
        width: parent.width - 48
        spacing: 12

        Item { Layout.preferredHeight: sheet.wide ? 20 : 0 }
        // A small browser window with a globe and a link badge.
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 150
            Layout.preferredHeight: 104
            radius: 14
            color: Theme.surfaceMuted
            border.color: Theme.line
            Accessible.ignored: true
            Row {
                x: 12; y: 10; spacing: 5
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        width: 7; height: 7; radius: 3.5
                        color: index === 0 ? Theme.warm : Theme.line
                    }
                }
            }
            Rectangle { x: 44; y: 8; width: 92; height: 11; radius: 5.5; color: Theme.surface }
            Rectangle {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 10
                width: 44; height: 44; radius: 22
                color: Theme.accentSoft
                TavroIcon { anchors.centerIn: parent; name: "globe"; size: 22; color: Theme.accent }
            }
            Rectangle {
                x: parent.width - 22; y: parent.height - 22
                width: 30; height: 30; radius: 15
                color: Theme.accent
                TavroIcon { anchors.centerIn: parent; name: "arrowUpRight"; size: 15; color: Theme.onAccent }
            }
        }
        Text {
            Layout.fillWidth: true
            text: L10n.l10n.publishGuestTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.displayFont(22)
            color: Theme.ink
        }
        Text {
            Layout.fillWidth: true
            text: L10n.l10n.publishGuestBody
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(14)
            color: Theme.inkMuted
        }
        PrimaryButton {
            objectName: "creer-compte-publication"
            Layout.fillWidth: true
            text: L10n.l10n.guestCreateFreeAccount
            onClicked: sheet.openAccount()
        }
        TextButton {
            objectName: "connexion-publication"
            Layout.alignment: Qt.AlignHCenter
            text: L10n.l10n.signIn
            onClicked: sheet.openAccount()
        }
        Item { Layout.preferredHeight: 8 }
    }
}
