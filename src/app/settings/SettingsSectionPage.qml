import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// One section alone, in the list-alone layout: a back button and the
// section's title over its page, which the window places in `slot`.
ColumnLayout {
    id: page
    objectName: "page-section-" + section

    property string section
    property Item host
    /// Where the window puts the section's page.
    readonly property Item slot: pageSlot

    spacing: 0

    SettingsHeaderBar {
        // Read again on a language switch.
        title: page.host ? (L10n.l10n, page.host.state.title(page.section)) : ""
        backShown: true
        onBack: page.host.back()
    }
    Item {
        id: pageSlot
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
