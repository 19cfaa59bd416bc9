import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// Four small links under the section list: help and the legal pages of the
// service's site, in the interface language.
Flow {
    id: footer

    property SettingsController controller
    readonly property AppLocalizations l10n: L10n.l10n

    Layout.fillWidth: true
    Layout.topMargin: 4
    spacing: 14

    Repeater {
        model: [
            { key: "aide", text: footer.l10n.menuHelp, path: "help" },
            { key: "confidentialite", text: footer.l10n.legalPrivacy, path: "legal/privacy" },
            { key: "conditions", text: footer.l10n.legalTerms, path: "legal/terms" },
            { key: "usage-acceptable", text: footer.l10n.legalAcceptableUse, path: "legal/acceptable-use" }
        ]
        delegate: Text {
            id: link
            required property var modelData
            objectName: "lien-" + modelData.key
            text: modelData.text
            textFormat: Text.PlainText
            font.family: Theme.uiFont(12).family
            font.pixelSize: 12
            font.underline: true
            color: Theme.inkMuted
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: text
            Accessible.onPressAction: footer.controller.openSitePage(modelData.path)
            Keys.onReturnPressed: footer.controller.openSitePage(modelData.path)
            TapHandler { onTapped: footer.controller.openSitePage(link.modelData.path) }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            FocusRing { anchors.margins: -2; radius: 4 }
        }
    }
}
