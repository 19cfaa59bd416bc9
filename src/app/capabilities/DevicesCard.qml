import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Core

// The account page's signed-in devices, and signing out all the others
// through the page's own confirmation (`revokeSessions`).
ColumnLayout {
    id: card
    objectName: "carte-appareils"

    property var revokeSessions: null
    property SessionController session
    readonly property AppLocalizations l10n: L10n.l10n

    function reload() { devicesState.load() }

    Layout.fillWidth: true
    spacing: 12

    DevicesCardController {
        id: devicesState
        session: card.session
        Component.onCompleted: load()
    }

    SettingsCard {
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 12
            visible: !devicesState.loaded && devicesState.loading
            running: visible
        }
        ColumnLayout {
            visible: !devicesState.loaded && !devicesState.loading
            Layout.fillWidth: true
            Layout.margins: 16
            Text {
                Layout.fillWidth: true
                text: devicesState.failureText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.inkMuted
            }
            TextButton { objectName: "appareils-reessayer"; text: card.l10n.retry; onClicked: devicesState.load() }
        }
        // Built as they show.
        PageListView {
            id: deviceList
            objectName: "appareils-liste"
            Layout.fillWidth: true
            model: devicesState.devices
            cutNote: devicesState.cutNote
            delegate: DeviceRow {
                width: deviceList.width
                controller: devicesState
                onSignOutAsked: (deviceId, name) => {
                    signOutConfirm.deviceId = deviceId
                    signOutConfirm.body = devicesState.signOutBody(name)
                    signOutConfirm.ask()
                }
            }
        }
    }
    SettingsCard {
        SettingsRow {
            objectName: "deconnecter-autres"
            glyph: "logout"
            title: card.l10n.revokeSessions
            subtitle: (card.l10n, devicesState.othersText)
            enabled: devicesState.othersEnabled
            tappable: devicesState.othersEnabled
            onClicked: if (card.revokeSessions) card.revokeSessions()
        }
    }

    SettingsConfirmation {
        id: signOutConfirm
        property string deviceId
        title: card.l10n.deviceSignOutTitle
        confirmLabel: card.l10n.deviceSignOut
        danger: false
        onConfirmed: devicesState.signOut(deviceId)
    }
}
