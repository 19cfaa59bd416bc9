import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core

// The seven language options: automatic (naming the system's language),
// then fr, en, es, pt, de, ar by their own names; the chosen one is tinted
// and checked. Choosing calls `chosen` first, then stores the choice here and
// sends it to the account.
ColumnLayout {
    id: list
    objectName: "languageOptions"
    spacing: 2

    /// The session, for sending the choice to the account (may be null).
    property SessionController session: null

    signal chosen()

    readonly property AppLocalizations l10n: L10n.l10n

    function choose(code) {
        list.chosen()
        LocaleController.select(code)
        if (list.session)
            list.session.saveLocale(code === "" ? null : code)
    }

    Repeater {
        model: LocaleController.options
        delegate: ItemDelegate {
            id: option
            required property string code
            required property string name
            required property bool chosen
            required property bool automatic

            objectName: "langue-" + (option.automatic ? "auto" : option.code)
            Layout.fillWidth: true
            padding: 14
            checkable: false
            highlighted: option.chosen
            Accessible.role: Accessible.Button
            Accessible.name: titleText.text
            Accessible.description: option.automatic ? subtitleText.text : ""
            Accessible.selected: option.chosen
            onClicked: list.choose(option.code)

            background: Rectangle {
                radius: 12
                color: option.chosen ? Theme.accentSoft : "transparent"
                Behavior on color { ColorAnimation { duration: 200 } }
            }

            contentItem: RowLayout {
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        id: titleText
                        Layout.fillWidth: true
                        text: option.automatic ? list.l10n.languageAutomatic : option.name
                        font: Theme.uiFont(15, 500)
                        color: Theme.ink
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                    }
                    Text {
                        id: subtitleText
                        Layout.fillWidth: true
                        visible: option.automatic
                        text: option.automatic ? list.l10n.languageAutomaticDetail(option.name) : ""
                        font: Theme.uiFont(12.5)
                        lineHeight: 1.4
                        color: Theme.inkMuted
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                    }
                }
                TavroIcon {
                    visible: option.chosen
                    name: "check"
                    size: 18
                    color: Theme.accentInk
                }
            }
        }
    }
}
