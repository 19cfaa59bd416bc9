import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Welcome

// The first-run screen of a new account: full name, display name, field of
// work and confirmations, one submission, then three tips. Steps slide over
// 340 ms, forward from the trailing side. Nothing but finishing leaves it.
Rectangle {
    id: screen
    objectName: "accueil-compte"
    color: Theme.background

    /// The chat state of this session (handed on by the scope).
    property ChatController chat: null
    property SessionController session: null

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property OnboardingController controller: onboarding
    /// +1 when the incoming step comes from the right.
    readonly property int slideSign: (onboarding.forward ? 1 : -1) * (LayoutMirroring.enabled ? -1 : 1)

    OnboardingController {
        id: onboarding
        session: screen.session
        onStepChanged: steps.replace(screen.pageFor(onboarding.step))
        onUnfocusRequested: screen.forceActiveFocus()
    }

    function pageFor(step) {
        return [nameStep, callStep, domainStep, legalStep, tipStep, tipStep, tipStep][step]
    }

    Keys.onEscapePressed: onboarding.back()
    Keys.onBackPressed: onboarding.back()

    Item {
        id: topBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56

        Item {
            width: 96
            height: parent.height
            anchors.left: parent.left
            ToolButton {
                id: backButton
                objectName: "accueil-retour"
                anchors.left: parent.left
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                visible: onboarding.step >= 1 && onboarding.step <= 3 && !onboarding.busy
                Accessible.name: screen.l10n.back
                PlainToolTip {
                    visible: backButton.hovered
                    text: screen.l10n.back
                }
                onClicked: onboarding.back()
                TavroIcon { anchors.centerIn: parent; name: "back"; size: 22; color: Theme.ink }
            }
        }

        Row {
            objectName: "accueil-progression"
            anchors.centerIn: parent
            visible: onboarding.step < 4
            spacing: 6
            Accessible.role: Accessible.ProgressBar
            Accessible.name: onboarding.progressLabel
            Repeater {
                model: 4
                Rectangle {
                    required property int index
                    width: (Math.min(220, topBar.width - 2 * 96 - 16) - 18) / 4
                    height: 4
                    radius: 2
                    color: index <= onboarding.step ? Theme.accent : Theme.line
                    Accessible.ignored: true
                    Behavior on color { ColorAnimation { duration: 300; easing.type: Easing.OutCubic } }
                }
            }
        }
        TavroMark {
            anchors.centerIn: parent
            visible: onboarding.step >= 4
            size: 26
        }

        Item {
            width: 96
            height: parent.height
            anchors.right: parent.right
            TextButton {
                objectName: "accueil-passer"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: onboarding.step === 2 || onboarding.step >= 4
                text: screen.l10n.onboardingSkip
                textColor: Theme.inkMuted
                onClicked: onboarding.skip()
            }
        }
    }

    StackView {
        id: steps
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        initialItem: screen.pageFor(onboarding.step)

        replaceEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 340; easing.type: Easing.OutCubic }
                NumberAnimation {
                    property: "x"; from: 0.08 * steps.width * screen.slideSign; to: 0
                    duration: 340; easing.type: Easing.OutCubic
                }
            }
        }
        replaceExit: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 340; easing.type: Easing.InCubic }
                NumberAnimation {
                    property: "x"; from: 0; to: -0.08 * steps.width * screen.slideSign
                    duration: 340; easing.type: Easing.InCubic
                }
            }
        }
    }

    Component {
        id: nameStep
        OnboardingFormStep {
            objectName: "etape-nom"
            title: screen.l10n.onboardingNameTitle
            lead: screen.l10n.onboardingNameLead
            buttonKey: "accueil-continuer"
            buttonText: screen.l10n.onboardingContinue
            buttonEnabled: onboarding.name.trim() !== ""
            onTriggered: onboarding.next()
            OnboardingField {
                key: "accueil-nom"
                Layout.fillWidth: true
                text: onboarding.name
                placeholderText: screen.l10n.onboardingNameHint
                maximumLength: 255
                errorText: onboarding.nameError
                focusOnArrival: true
                onTextEdited: onboarding.editName(text)
                onAccepted: onboarding.next()
            }
        }
    }

    Component {
        id: callStep
        OnboardingFormStep {
            objectName: "etape-appel"
            title: screen.l10n.profileDisplayName
            lead: screen.l10n.onboardingCallLead
            buttonKey: "accueil-continuer"
            buttonText: screen.l10n.onboardingContinue
            onTriggered: onboarding.next()
            OnboardingField {
                key: "accueil-appel"
                Layout.fillWidth: true
                text: onboarding.call
                placeholderText: screen.l10n.profileDisplayNameHint
                maximumLength: 100
                focusOnArrival: true
                onTextEdited: onboarding.editCall(text)
                onAccepted: onboarding.next()
            }
        }
    }

    Component {
        id: domainStep
        OnboardingFormStep {
            objectName: "etape-domaine"
            title: screen.l10n.onboardingDomainTitle
            lead: screen.l10n.onboardingDomainLead
            optionalLead: true
            buttonKey: "accueil-continuer"
            buttonText: screen.l10n.onboardingContinue
            onTriggered: onboarding.next()
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: onboarding.domainLabels
                    OnboardingChip {
                        required property string modelData
                        required property int index
                        objectName: "accueil-domaine-" + index
                        text: modelData
                        selected: onboarding.selectedDomain === modelData
                        onClicked: onboarding.toggleDomain(modelData)
                    }
                }
            }
            OnboardingField {
                key: "accueil-domaine"
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: onboarding.domain
                placeholderText: screen.l10n.onboardingDomainHint
                maximumLength: 200
                onTextEdited: onboarding.editDomain(text)
            }
        }
    }

    Component {
        id: legalStep
        OnboardingFormStep {
            objectName: "etape-conditions"
            title: screen.l10n.onboardingLegalTitle
            lead: screen.l10n.onboardingLegalLead
            buttonKey: "accueil-commencer"
            buttonText: screen.l10n.onboardingStart
            buttonEnabled: onboarding.ageConfirmed && onboarding.termsAccepted && !onboarding.busy
            busy: onboarding.busy
            onTriggered: onboarding.start()
            OnboardingCheckRow {
                objectName: "case-age"
                Layout.fillWidth: true
                text: screen.l10n.onboardingAge
                required_: true
                checked: onboarding.ageConfirmed
                enabled: !onboarding.busy
                onToggled: (value) => onboarding.ageConfirmed = value
            }
            OnboardingCheckRow {
                objectName: "case-conditions"
                Layout.fillWidth: true
                Layout.topMargin: 10
                text: screen.l10n.onboardingTerms
                tagged: true
                required_: true
                checked: onboarding.termsAccepted
                enabled: !onboarding.busy
                onToggled: (value) => onboarding.termsAccepted = value
                onLegal: (tag) => onboarding.openLegal(tag)
            }
            OnboardingCheckRow {
                objectName: "case-nouveautes"
                Layout.fillWidth: true
                Layout.topMargin: 10
                text: screen.l10n.onboardingMarketing
                checked: onboarding.marketingOptIn
                enabled: !onboarding.busy
                onToggled: (value) => onboarding.marketingOptIn = value
            }
            InfoBox {
                objectName: "accueil-erreur"
                Layout.fillWidth: true
                Layout.topMargin: 14
                visible: onboarding.error !== ""
                text: onboarding.error
                error: true
            }
        }
    }

    Component {
        id: tipStep
        OnboardingTipStep {
            // Fixed at creation: the leaving tip keeps its own text.
            Component.onCompleted: tip = onboarding.step - 4
            onTriggered: onboarding.next()
        }
    }
}
