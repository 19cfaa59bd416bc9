import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The wizard's first step: name, platforms, identifier(s), version.
Column {
    id: step
    property BuildAppWizardController wizard: null
    readonly property AppLocalizations l10n: L10n.l10n
    width: parent ? parent.width : implicitWidth
    spacing: 16

    BuildCard {
        WizardTextField {
            key: "champ-nom"
            label: step.l10n.storeBuildValueAppName
            help: step.l10n.storeBuildNameHelp
            error: step.wizard.nameError
            value: step.wizard.name
            limit: 30
            counted: step.wizard.name.length
            maximumLength: 30
            onEdited: (text) => step.wizard.name = text
        }
    }
    BuildCard {
        title: step.l10n.storeBuildPlatforms
        subtitle: step.wizard.platformsError ? step.l10n.storeBuildPlatformsRequired : ""
        RowLayout {
            id: platformRow
            width: parent.width
            spacing: 12
            Repeater {
                model: [{ key: "android", on: step.wizard.buildAndroid, label: step.l10n.storeBuildIconPreviewAndroid, icon: "app" },
                        { key: "ios", on: step.wizard.buildIos, label: step.l10n.storeBuildPlatformIos, icon: "phone" }]
                delegate: AbstractButton {
                    id: tile
                    required property var modelData
                    objectName: "plateforme-" + modelData.key
                    // Two equal halves, whatever the length of each label.
                    Layout.fillWidth: true
                    Layout.preferredWidth: (platformRow.width - platformRow.spacing) / 2
                    Layout.minimumWidth: 0
                    implicitHeight: 64
                    leftPadding: 14
                    rightPadding: 14
                    checkable: true
                    checked: modelData.on
                    Accessible.name: modelData.label
                    Accessible.role: Accessible.CheckBox
                    onClicked: {
                        if (modelData.key === "android") step.wizard.buildAndroid = !step.wizard.buildAndroid
                        else step.wizard.buildIos = !step.wizard.buildIos
                    }
                    background: Rectangle {
                        radius: 14
                        color: tile.checked ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.10) : Theme.surface
                        border.color: tile.checked ? Theme.accent : Theme.line
                        FocusRing { parent: tile; control: tile }
                    }
                    contentItem: RowLayout {
                        spacing: 10
                        TavroIcon { name: tile.modelData.icon; size: 22; color: tile.checked ? Theme.accentInk : Theme.inkMuted }
                        Text {
                            Layout.fillWidth: true
                            text: tile.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.uiFont(14, 600)
                            color: tile.checked ? Theme.accentInk : Theme.inkMuted
                        }
                        Rectangle {
                            width: 20; height: 20; radius: 10
                            color: tile.checked ? Theme.accent : "transparent"
                            border.color: tile.checked ? Theme.accent : Theme.inkMuted
                            border.width: 1.5
                            TavroIcon { anchors.centerIn: parent; visible: tile.checked; name: "check"; size: 14; color: Theme.onAccent }
                        }
                    }
                }
            }
        }
    }
    BuildCard {
        title: step.l10n.storeBuildIdentifierLabel
        trailing: Component {
            TextButton {
                objectName: "proposer-identifiant"
                text: step.l10n.storeBuildIdentifierSuggest
                Accessible.name: text
                onClicked: step.wizard.suggest()
            }
        }
        BuildNotice {
            tone: "warning"
            icon: "lock"
            body: step.wizard.identifierNotice
        }
        WizardTextField {
            visible: step.wizard.buildAndroid
            key: "champ-identifiant-android"
            label: step.wizard.buildIos && step.wizard.sameIdentifier ? step.l10n.storeBuildIdentifierBoth
                                                                      : step.l10n.storeBuildAndroidIdentifierLabel
            hint: "com.example.app"
            error: step.wizard.androidIdError
            value: step.wizard.androidPackage
            monospace: true
            leftToRight: true
            inputHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferLatin
            onEdited: (text) => step.wizard.androidPackage = text
        }
        AppCheckBox {
            objectName: "meme-identifiant"
            width: parent.width
            visible: step.wizard.buildAndroid && step.wizard.buildIos
            text: step.l10n.storeBuildSameIdentifier
            checked: step.wizard.sameIdentifier
            onToggled: step.wizard.sameIdentifier = checked
        }
        WizardTextField {
            visible: step.wizard.buildIos && (!step.wizard.buildAndroid || !step.wizard.sameIdentifier)
            key: "champ-identifiant-ios"
            label: step.l10n.storeBuildIosIdentifierLabel
            hint: "com.example.app"
            error: step.wizard.iosIdError
            value: step.wizard.iosBundleId
            monospace: true
            leftToRight: true
            inputHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferLatin
            onEdited: (text) => step.wizard.iosBundleId = text
        }
    }
    BuildCard {
        WizardTextField {
            key: "champ-version"
            label: step.l10n.storeBuildVersionLabel
            help: step.l10n.storeBuildVersionHelp
            error: step.wizard.versionError
            value: step.wizard.version
            leftToRight: true
            validator: RegularExpressionValidator { regularExpression: /[0-9.]*/ }
            inputHints: Qt.ImhFormattedNumbersOnly
            onEdited: (text) => step.wizard.version = text
        }
        Text {
            visible: text !== ""
            width: parent.width
            text: step.wizard.buildNumberInfo
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
    }
}
