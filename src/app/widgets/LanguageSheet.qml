import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core

// The language sheet: the title and the language options; choosing closes
// it. A dialog over the whole dimmed window on the desktop; a bottom sheet
// with a drag handle (top corners rounded, bottom corners square) when the
// window is narrow.
AdaptiveSheet {
    id: sheet
    objectName: "languageSheet"

    /// The session, for sending the choice to the account (may be null).
    property SessionController session: null

    readonly property AppLocalizations l10n: L10n.l10n

    maxWidth: 460

    ColumnLayout {
        id: content
        x: 20
        width: parent.width - 40
        spacing: 12

        Item { visible: sheet.wide; implicitHeight: 10 }
        Rectangle {
            objectName: "languageSheetHandle"
            visible: !sheet.wide
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            Layout.bottomMargin: 6
            implicitWidth: 32
            implicitHeight: 4
            radius: 2
            color: Theme.line
            Accessible.ignored: true
        }

        Text {
            text: sheet.l10n.languageTitle
            textFormat: Text.PlainText
            font: Theme.displayFont(20)
            color: Theme.ink
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        LanguageOptions {
            Layout.fillWidth: true
            session: sheet.session
            onChosen: sheet.close()
        }
        Item { implicitHeight: 8 }
    }
}
