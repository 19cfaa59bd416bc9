import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Core

// The capabilities page: the response style and the assistant's abilities.
// A guest sees the upsell.
ColumnLayout {
    id: page
    objectName: "section-capacites"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool guest: host && host.session && host.session.isGuest

    spacing: 12

    CapabilitiesSectionController {
        id: caps
        session: page.host ? page.host.session : null
    }

    SettingsGuestUpsell {
        visible: page.guest
        message: page.l10n.guestUpsellCapabilities
        onAccountRequested: page.host.accountRequested()
    }

    ColumnLayout {
        visible: !page.guest
        Layout.fillWidth: true
        spacing: 12

        SettingsGroupLabel { text: page.l10n.styleTitle }
        Text {
            Layout.fillWidth: true
            text: page.l10n.styleLead
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
        Flow {
            id: styles
            objectName: "styles"
            Layout.fillWidth: true
            spacing: 10
            readonly property real cardWidth: caps.styleCardWidth(width)
            Repeater {
                model: [
                    { key: "normal", title: page.l10n.styleNormal, detail: page.l10n.styleNormalDetail },
                    { key: "concise", title: page.l10n.styleConcise, detail: page.l10n.styleConciseDetail },
                    { key: "explanatory", title: page.l10n.styleExplanatory, detail: page.l10n.styleExplanatoryDetail },
                    { key: "formal", title: page.l10n.styleFormal, detail: page.l10n.styleFormalDetail }
                ]
                delegate: StyleCard {
                    required property var modelData
                    width: styles.cardWidth
                    styleKey: modelData.key
                    title: modelData.title
                    detail: modelData.detail
                    chosen: caps.style === modelData.key
                    onClicked: caps.chooseStyle(modelData.key)
                }
            }
        }

        SettingsGroupLabel { Layout.topMargin: 12; text: page.l10n.capabilitiesFeatures }
        SettingsCard {
            SwitchRow {
                objectName: "capacite-creations"
                glyph: "app"
                title: page.l10n.capabilityCreations
                description: page.l10n.capabilityCreationsDetail
                switchedOn: caps.creations
                onToggled: (value) => caps.setFlag("creations", value)
            }
            SwitchRow {
                objectName: "capacite-reflexion"
                divider: true
                glyph: "brain"
                title: page.l10n.capabilityDeepThinking
                description: page.l10n.capabilityDeepThinkingDetail
                switchedOn: caps.deepThinking
                onToggled: (value) => caps.setFlag("deep_thinking", value)
            }
            SwitchRow {
                objectName: "capacite-recherche"
                visible: caps.showsWebSearch
                divider: true
                glyph: "search"
                title: page.l10n.capabilityWebSearch
                description: page.l10n.capabilityWebSearchDetail
                switchedOn: caps.webSearch
                onToggled: (value) => caps.setFlag("web_search", value)
            }
            SwitchRow {
                objectName: "capacite-memoire"
                visible: caps.showsMemory
                divider: true
                glyph: "star"
                title: page.l10n.capabilityMemory
                description: page.l10n.capabilityMemoryDetail
                switchedOn: caps.memory
                onToggled: (value) => caps.setFlag("memory", value)
            }
        }
    }
}
