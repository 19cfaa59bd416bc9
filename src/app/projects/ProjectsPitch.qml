import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// The list page without projects: what projects are for and a create button.
Flickable {
    id: pitch
    objectName: "projets-vide"

    /// Not for a guest: the create button hides.
    property bool allowed: true
    signal create()
    readonly property AppLocalizations l10n: L10n.l10n

    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 48)
    clip: true

    ColumnLayout {
        id: column
        width: Math.min(pitch.width - 32, 460)
        x: (pitch.width - width) / 2
        y: Math.max(24, (pitch.height - implicitHeight) / 2)
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 56
            height: 56
            radius: 16
            color: Theme.accentSoft
            TavroIcon { anchors.centerIn: parent; name: "folder"; size: 28; color: Theme.accentInk }
        }
        Text {
            Layout.fillWidth: true
            text: pitch.l10n.projectsEmptyTitle
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.serifFont(26)
            color: Theme.ink
            Accessible.role: Accessible.Heading
        }
        Text {
            Layout.fillWidth: true
            text: pitch.l10n.projectsPitch
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(14)
            color: Theme.inkMuted
        }
        ProjectFilledButton {
            objectName: "projets-vide-creer"
            visible: pitch.allowed
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            glyph: "plus"
            text: pitch.l10n.projectNew
            onClicked: pitch.create()
        }
    }
}
