import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The console as a page over the whole window, on the section's controllers.
// It closes itself once the viewer no longer manages the organization.
Popup {
    id: page
    objectName: "console-organisation"
    required property OrganizationSectionController section
    required property OrganizationConsoleController console
    required property OrgActionDialogs dialogs

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.background }

    Connections {
        target: page.console
        function onViewChanged() {
            if (page.opened && !page.console.manages) Qt.callLater(() => { if (page.opened) page.close() })
        }
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0
        SettingsHeaderBar {
            title: L10n.l10n.orgConsoleTitle
            backShown: true
            onBack: page.close()
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: body.height + 48
            clip: true
            ScrollBar.vertical: ScrollBar {}
            OrganizationConsole {
                id: body
                x: (parent.width - width) / 2
                y: 24
                width: Math.min(1180, page.width - 48)
                visible: page.console.manages
                onPage: true
                section: page.section
                console: page.console
                dialogs: page.dialogs
            }
        }
    }
}
