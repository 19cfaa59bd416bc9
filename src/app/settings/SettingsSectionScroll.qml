import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Connectors
import Tavro.Core
import Tavro.Messaging
import Tavro.Organizations
import Tavro.Settings
import Tavro.Usage

// The frame of every settings page: it scrolls, and holds a column at most
// 640 wide against the start edge, with the section's title when asked.
Flickable {
    id: scroll

    property string section
    property bool showTitle: false
    property Item host
    /// Keeps the scroll bar's ends this far from the view's bottom (the
    /// dialog's rounded corner).
    property real barInset: 0

    readonly property AppLocalizations l10n: L10n.l10n

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { bottomInset: scroll.barInset; bottomPadding: padding + scroll.barInset }
    FocusInView { flickable: scroll }

    ColumnLayout {
        id: column
        objectName: "colonne-section"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 24
        width: Math.min(640, scroll.width - 48)
        spacing: 12

        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            visible: scroll.showTitle
            // Read again on a language switch.
            text: scroll.host ? (scroll.l10n, scroll.host.state.title(scroll.section)) : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.displayFont(26)
            color: Theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Loader {
            id: pageLoader
            objectName: "section-" + scroll.section + "-page"
            Layout.fillWidth: true
            sourceComponent: {
                switch (scroll.section) {
                case "profile": return profilePage
                case "appearance": return appearancePage
                case "language": return languagePage
                case "account": return accountPage
                case "data": return dataPage
                case "usage": return usagePage
                case "billing": return billingPage
                case "organization": return organizationPage
                case "connectors": return connectorsPage
                case "capabilities": return capabilitiesPage
                case "device": return devicePage
                case "messaging": return messagingPage
                case "support": return supportPage
                default: return null
                }
            }
        }
    }

    Component { id: profilePage; ProfileSection { host: scroll.host } }
    Component { id: appearancePage; AppearanceSection { host: scroll.host } }
    Component { id: languagePage; LanguageSection { host: scroll.host } }
    Component { id: accountPage; AccountSection { host: scroll.host } }
    Component { id: dataPage; DataSection { host: scroll.host } }
    Component { id: usagePage; UsageSection { host: scroll.host } }
    Component { id: billingPage; BillingSection { host: scroll.host } }
    Component { id: capabilitiesPage; CapabilitiesSection { host: scroll.host } }
    Component { id: devicePage; DeviceSection { host: scroll.host } }
    Component { id: messagingPage; MessagingSection { host: scroll.host } }
    Component { id: supportPage; SupportSection { host: scroll.host } }
    Component { id: organizationPage; OrganizationSection { host: scroll.host } }
    Component { id: connectorsPage; ConnectorsSection { host: scroll.host } }
}
