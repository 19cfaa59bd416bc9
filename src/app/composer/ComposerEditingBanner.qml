import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Composer
import Tavro.Core

// Above the tray while a sent message is edited: what editing does, and a
// close button that cancels it.
Rectangle {
    id: banner
    objectName: "composerEditing"

    signal cancel()

    readonly property AppLocalizations l10n: L10n.l10n

    implicitHeight: row.implicitHeight + 16
    radius: 14
    color: Theme.accentSoft

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 8
        spacing: 10

        TavroIcon {
            Layout.alignment: Qt.AlignTop
            name: "pen"
            size: 16
            color: Theme.accentInk
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: banner.l10n.editingTitle
                font: Theme.uiFont(13.5, Font.DemiBold)
                color: Theme.ink
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                Layout.fillWidth: true
                text: banner.l10n.editingDetail
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }

        ComposerRoundButton {
            objectName: "composerEditCancel"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 28
            implicitHeight: 28
            glyph: "close"
            glyphSize: 14
            outline: "transparent"
            tooltip: banner.l10n.editCancel
            onClicked: banner.cancel()
        }
    }
}
