import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core

// The language sheet: a modal bottom sheet (top corners rounded, bottom
// corners square, a drag handle) over the scrim, with the title and the
// language options; choosing closes it.
Drawer {
    id: sheet
    objectName: "languageSheet"
    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 400
    height: Math.min(content.implicitHeight + content.anchors.topMargin + content.anchors.bottomMargin,
                     parent ? parent.height : 600)

    /// The session, for sending the choice to the account (may be null).
    property SessionController session: null
    /// Radius of the two top corners.
    readonly property int cornerRadius: 22

    readonly property AppLocalizations l10n: L10n.l10n

    Overlay.modal: Scrim {
        objectName: "languageSheetScrim"
    }

    // Qt 6.4 rounds all four corners alike: a square strip covers the lower two.
    background: Item {
        objectName: "languageSheetSurface"
        Rectangle {
            anchors.fill: parent
            radius: sheet.cornerRadius
            color: Theme.surface
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.max(0, parent.height - sheet.cornerRadius)
            color: Theme.surface
        }
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 20
        spacing: 12

        Rectangle {
            objectName: "languageSheetHandle"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 6
            implicitWidth: 32
            implicitHeight: 4
            radius: 2
            color: Theme.line
            Accessible.ignored: true
        }

        Text {
            text: sheet.l10n.languageTitle
            font: Theme.displayFont(20)
            color: Theme.ink
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        LanguageOptions {
            Layout.fillWidth: true
            session: sheet.session
            onChosen: sheet.close()
        }
    }
}
