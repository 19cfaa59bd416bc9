import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The wizard's look step: icon, colours, orientation.
Column {
    id: step
    property BuildAppWizardController wizard: null
    readonly property AppLocalizations l10n: L10n.l10n
    width: parent ? parent.width : implicitWidth
    spacing: 16

    BuildCard {
        objectName: "carte-icone"
        title: step.l10n.storeBuildIconLabel
        subtitle: step.l10n.storeBuildIconHelp
        IconPreviewPair {
            name: step.wizard.name
            bytes: step.wizard.iconPreview
            address: step.wizard.iconAddress
            themeColor: step.wizard.themeColor
            backgroundColor: step.wizard.backgroundColor
        }
        OutlinedButton {
            objectName: "choisir-icone"
            enabled: !step.wizard.uploadingIcon && step.wizard.savedId !== ""
            text: step.wizard.uploadingIcon ? step.l10n.storeBuildIconUploading
                  : step.wizard.hasIcon ? step.l10n.storeBuildIconChange : step.l10n.storeBuildIconChoose
            Accessible.name: text
            onClicked: step.wizard.requestPickIcon()
        }
        Text {
            objectName: "icone-absente"
            visible: !step.wizard.hasIcon
            width: parent.width
            text: step.l10n.storeBuildIconNone
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
    }
    BuildCard {
        title: step.l10n.storeBuildColorsTitle
        WizardColorField {
            wizard: step.wizard
            key: "couleur-principale"
            label: step.l10n.storeBuildThemeColor
            help: step.l10n.storeBuildThemeColorHelp
            value: step.wizard.themeColor
            error: step.wizard.themeColorError
            onEdited: (text) => step.wizard.themeColor = text
        }
        WizardColorField {
            wizard: step.wizard
            key: "couleur-fond"
            label: step.l10n.storeBuildBackgroundColor
            help: step.l10n.storeBuildBackgroundColorHelp
            value: step.wizard.backgroundColor
            error: step.wizard.backgroundColorError
            onEdited: (text) => step.wizard.backgroundColor = text
        }
    }
    BuildCard {
        title: step.l10n.storeBuildOrientationLabel
        subtitle: step.l10n.storeBuildOrientationHelp
        Row {
            objectName: "orientation"
            spacing: 6
            Repeater {
                model: [{ key: "portrait", label: step.l10n.storeBuildOrientationPortrait, icon: "phone" },
                        { key: "landscape", label: step.l10n.storeBuildOrientationLandscape, icon: "tablet" },
                        { key: "any", label: step.l10n.storeBuildOrientationAny, icon: "reload" }]
                delegate: AbstractButton {
                    id: segment
                    required property var modelData
                    readonly property bool chosen: step.wizard.orientation === modelData.key
                    objectName: "orientation-" + modelData.key
                    implicitHeight: 40
                    implicitWidth: segmentRow.implicitWidth + 28
                    Accessible.name: modelData.label
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: chosen
                    onClicked: step.wizard.setOrientation(modelData.key)
                    background: Rectangle {
                        radius: 20
                        color: segment.chosen ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.12) : Theme.surface
                        border.color: segment.chosen ? Theme.accent : Theme.line
                        FocusRing { parent: segment; control: segment }
                    }
                    contentItem: Item {
                        Row {
                            id: segmentRow
                            anchors.centerIn: parent
                            spacing: 6
                            TavroIcon { name: segment.modelData.icon; size: 16; color: Theme.ink; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: segment.modelData.label
                                textFormat: Text.PlainText
                                font: Theme.uiFont(13.5, segment.chosen ? 600 : 400)
                                color: Theme.ink
                            }
                        }
                    }
                }
            }
        }
    }
}
