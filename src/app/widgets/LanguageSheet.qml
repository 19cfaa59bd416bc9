import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// The language sheet: a modal sheet from the bottom edge with the title and
// the language options; choosing closes it.
Drawer {
    id: sheet
    objectName: "languageSheet"
    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 400
    height: Math.min(content.implicitHeight + 48, parent ? parent.height : 600)

    /// The session, for sending the choice to the account (may be null).
    property SessionController session: null

    readonly property AppLocalizations l10n: L10n.l10n

    background: Rectangle {
        color: Theme.surface
        radius: 22
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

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
