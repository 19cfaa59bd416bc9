import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The wizard's listing step: the listing's language and its seven texts.
Column {
    id: step
    property BuildAppWizardController wizard: null
    readonly property AppLocalizations l10n: L10n.l10n
    width: parent ? parent.width : implicitWidth
    spacing: 16

    BuildNotice {
        tone: "accent"
        icon: "globe"
        body: step.l10n.storeBuildListingIntro
    }
    BuildCard {
        Column {
            width: parent.width
            spacing: 4
            Text {
                width: parent.width
                text: step.l10n.storeBuildListingLanguage
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
            AppComboBox {
                objectName: "langue-fiche"
                width: parent.width
                model: step.wizard.listingLanguages
                textRole: "name"
                valueRole: "code"
                currentIndex: Math.max(0, step.wizard.listingLanguages.findIndex(l => l.code === step.wizard.listingLocale))
                Accessible.name: step.l10n.storeBuildListingLanguage
                onActivated: (index) => step.wizard.setListingLocale(step.wizard.listingLanguages[index].code)
            }
        }
        WizardTextField {
            key: "fiche-titre"
            label: step.l10n.storeBuildListingTitle
            value: step.wizard.listingTitle
            error: step.wizard.listingTitleError
            limit: 30
            counted: step.wizard.lengthOf(step.wizard.listingTitle)
            onEdited: (text) => step.wizard.listingTitle = text
        }
        WizardTextField {
            key: "fiche-courte"
            label: step.l10n.storeBuildListingShort
            help: step.l10n.storeBuildListingShortHelp
            value: step.wizard.listingShort
            error: step.wizard.listingShortError
            limit: 80
            counted: step.wizard.lengthOf(step.wizard.listingShort)
            onEdited: (text) => step.wizard.listingShort = text
        }
        WizardTextField {
            key: "fiche-longue"
            label: step.l10n.storeBuildListingFull
            value: step.wizard.listingFull
            error: step.wizard.listingFullError
            limit: 4000
            counted: step.wizard.lengthOf(step.wizard.listingFull)
            multiline: true
            onEdited: (text) => step.wizard.listingFull = text
        }
        WizardTextField {
            key: "fiche-mots-cles"
            label: step.l10n.storeBuildListingKeywords
            help: step.l10n.storeBuildListingKeywordsHelp
            value: step.wizard.listingKeywords
            error: step.wizard.listingKeywordsError
            limit: 100
            counted: step.wizard.lengthOf(step.wizard.listingKeywords)
            onEdited: (text) => step.wizard.listingKeywords = text
        }
        WizardTextField {
            key: "fiche-support"
            label: step.l10n.storeBuildListingSupport
            hint: "https://"
            leftToRight: true
            inputHints: Qt.ImhUrlCharactersOnly
            value: step.wizard.supportUrl
            error: step.wizard.supportUrlError
            onEdited: (text) => step.wizard.supportUrl = text
        }
        WizardTextField {
            key: "fiche-confidentialite"
            label: step.l10n.storeBuildListingPrivacy
            help: step.l10n.storeBuildListingPrivacyHelp
            hint: "https://"
            leftToRight: true
            inputHints: Qt.ImhUrlCharactersOnly
            value: step.wizard.privacyUrl
            error: step.wizard.privacyUrlError
            onEdited: (text) => step.wizard.privacyUrl = text
        }
        WizardTextField {
            key: "fiche-site"
            label: step.l10n.storeBuildListingMarketing
            hint: "https://"
            leftToRight: true
            inputHints: Qt.ImhUrlCharactersOnly
            value: step.wizard.marketingUrl
            error: step.wizard.marketingUrlError
            onEdited: (text) => step.wizard.marketingUrl = text
        }
    }
}
