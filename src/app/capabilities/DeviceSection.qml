import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Core

// The device page: what the assistant may do on this computer. A guest sees
// the upsell.
ColumnLayout {
    id: page
    objectName: "section-appareil"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool guest: host && host.session && host.session.isGuest

    spacing: 12

    DeviceSectionController {
        id: deviceState
        device: page.host && page.host.chat ? page.host.chat.device : null
    }

    SettingsGuestUpsell {
        visible: page.guest
        message: page.l10n.guestUpsellDevice
        onAccountRequested: page.host.accountRequested()
    }

    ColumnLayout {
        visible: !page.guest
        Layout.fillWidth: true
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: page.l10n.deviceSectionLead
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        SettingsCard {
            Repeater {
                model: deviceState.capabilities
                delegate: DeviceCapabilityRow {
                    onChangeAsked: (key, value) => deviceState.setEnabled(key, value)
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TavroIcon { name: "lock"; size: 16; color: Theme.inkMuted }
            Text {
                Layout.fillWidth: true
                text: page.l10n.deviceSectionReminder
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }
    }
}
