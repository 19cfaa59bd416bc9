import QtQuick
import QtQuick.Layouts

// STAND-IN for the settings sections still to come (capabilities,
// connectors, device, messaging, organization, support):
// the frame shows the section's title over an empty page.
Item {
    objectName: "section-a-venir-" + section
    property string section
    Layout.fillWidth: true
    implicitHeight: 0
}
