import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.DeviceActions

// The person's consent to one device tool: what it is, its input, the
// remember choice for device-information tools, Decline and Allow (once).
Rectangle {
    id: card
    objectName: "accord-appareil-" + action.actionId

    /// The row of the device actions model.
    required property var action
    property bool remember: false
    readonly property AppLocalizations l10n: L10n.l10n
    signal allow(bool remember)
    signal deny()

    function mix(from, to, amount) {
        return Qt.rgba(from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
                       from.b + (to.b - from.b) * amount, 1)
    }

    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: mix(Theme.line, Theme.accent, 0.4)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 30
                implicitHeight: 30
                radius: 9
                color: Theme.accentSoft
                TavroIcon { anchors.centerIn: parent; name: card.action.glyph; size: 17; color: Theme.accentInk }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: card.action.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.uiFont(14.5, 600)
                    color: Theme.ink
                }
                Text {
                    Layout.fillWidth: true
                    text: card.action.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.4
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                }
            }
        }

        DeviceActionDetail {
            Layout.fillWidth: true
            command: card.action.command
            fields: card.action.fields
        }

        Rectangle {
            visible: card.action.canRemember
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.line
        }
        CheckBox {
            objectName: "souvenir-appareil-" + card.action.actionId
            visible: card.action.canRemember
            enabled: !card.action.decided
            checked: card.remember
            text: card.l10n.deviceConsentRemember
            Accessible.name: text
            onToggled: card.remember = checked
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.line
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "refuser-appareil-" + card.action.actionId
                text: card.l10n.deviceConsentDeny
                enabled: !card.action.decided
                implicitHeight: 36
                onClicked: card.deny()
            }
            Button {
                objectName: "autoriser-appareil-" + card.action.actionId
                text: card.l10n.deviceConsentAllow
                enabled: !card.action.decided
                highlighted: true
                implicitHeight: 36
                leftPadding: 16
                rightPadding: 16
                font: Theme.uiFont(13.5, 600)
                Accessible.name: text
                onClicked: card.allow(card.remember)
            }
        }
    }
}
