import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// The appearance page: three theme cards, four reply-font cards (four per
// line from 440 wide, else two) and a preview in the chosen font. A choice
// applies at once and is then sent to the account.
ColumnLayout {
    id: page
    objectName: "section-apparence"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n

    spacing: 12

    AppearanceSectionController {
        id: appearance
        session: page.host ? page.host.session : null
    }

    SettingsGroupLabel { text: page.l10n.appearanceTheme }
    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Repeater {
            model: appearance.themes
            delegate: SettingsThemeCard {
                required property string modelData
                required property int index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                theme: modelData
                lightColors: appearance.palette(false)
                darkColors: appearance.palette(true)
                label: appearance.themeLabels[index]
                selected: AppearanceController.theme === modelData
                onClicked: appearance.chooseTheme(modelData)
            }
        }
    }

    SettingsGroupLabel { text: page.l10n.appearanceReplyFont; Layout.topMargin: 14 }
    GridLayout {
        id: fonts
        objectName: "cartes-polices"
        Layout.fillWidth: true
        columns: appearance.fontColumns(page.width)
        columnSpacing: 10
        rowSpacing: 10
        Repeater {
            model: appearance.fonts
            delegate: SettingsFontCard {
                required property string modelData
                required property int index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                fontKey: modelData
                sampleFont: appearance.readingFont(modelData, 26)
                label: appearance.fontLabels[index]
                selected: AppearanceController.replyFont === modelData
                onClicked: appearance.chooseFont(modelData)
            }
        }
    }

    SettingsCard {
        Layout.topMargin: 14
        padding: 18
        Text {
            objectName: "apercu-police"
            Layout.fillWidth: true
            text: page.l10n.fontPreview
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: appearance.readingFont(AppearanceController.replyFont, 16.5)
            color: Theme.ink
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: AppearanceController.replyFont === "legible"
            text: page.l10n.fontLegibleDetail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
    }
}
