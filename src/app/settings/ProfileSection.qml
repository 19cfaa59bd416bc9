import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// The profile page: full name, what to be called, occupation and personal
// preferences; Save only when something changed. A guest sees the upsell.
ColumnLayout {
    id: page
    objectName: "section-profil"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool guest: host && host.session && host.session.isGuest

    spacing: 18

    ProfileSectionController {
        id: profile
        session: page.host ? page.host.session : null
        drafts: page.host ? page.host.drafts : null
    }

    SettingsGuestUpsell {
        visible: page.guest
        message: page.l10n.guestUpsellProfile
        onAccountRequested: page.host.accountRequested()
    }

    ColumnLayout {
        visible: !page.guest
        Layout.fillWidth: true
        spacing: 18

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            SettingsFieldLabel { text: page.l10n.profileFullName }
            TextField {
                objectName: "profil-nom"
                Layout.fillWidth: true
                text: profile.name
                maximumLength: 120
                inputMethodHints: Qt.ImhNone
                horizontalAlignment: TextInput.AlignLeft
                Accessible.name: page.l10n.profileFullName
                onTextEdited: profile.name = text
            }
            FieldError { objectName: "profil-nom-erreur"; text: profile.nameError }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            SettingsFieldLabel { text: page.l10n.profileDisplayName }
            TextField {
                objectName: "profil-appel"
                Layout.fillWidth: true
                text: profile.displayName
                placeholderText: profile.displayNameHint
                maximumLength: 80
                horizontalAlignment: TextInput.AlignLeft
                Accessible.name: page.l10n.profileDisplayName
                onTextEdited: profile.displayName = text
            }
            FieldError { objectName: "profil-appel-erreur"; text: profile.displayNameError }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            SettingsFieldLabel { text: page.l10n.profileOccupation }
            TextField {
                objectName: "profil-metier"
                Layout.fillWidth: true
                text: profile.occupation
                placeholderText: page.l10n.profileOccupationHint
                maximumLength: 120
                horizontalAlignment: TextInput.AlignLeft
                Accessible.name: page.l10n.profileOccupation
                onTextEdited: profile.occupation = text
            }
            FieldError { objectName: "profil-metier-erreur"; text: profile.occupationError }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            SettingsFieldLabel { text: page.l10n.profilePreferences }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(Math.max(preferences.implicitHeight, 5 * 22 + 24), 12 * 22 + 24)
                // The text wraps at the view's width: its own width would loop the layout.
                contentWidth: availableWidth
                TextArea {
                    id: preferences
                    objectName: "profil-preferences"
                    text: profile.preferences
                    placeholderText: page.l10n.profilePreferencesHint
                    wrapMode: TextEdit.Wrap
                    horizontalAlignment: TextEdit.AlignLeft
                    Accessible.name: page.l10n.profilePreferences
                    // Longer input is cut at the maximum: take the cut text back.
                    onTextChanged: {
                        if (text === profile.preferences) return
                        const at = cursorPosition
                        profile.preferences = text
                        if (text !== profile.preferences) {
                            text = profile.preferences
                            cursorPosition = Math.min(at, text.length)
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: page.l10n.profilePreferencesHelp
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(12)
                    color: Theme.inkMuted
                }
                Text {
                    objectName: "profil-compteur"
                    Layout.alignment: Qt.AlignTop
                    text: profile.counter
                    textFormat: Text.PlainText
                    font.family: Theme.uiFont(12).family
                    font.pixelSize: 12
                    color: profile.counterFull ? Theme.danger : Theme.inkMuted
                }
            }
            FieldError { objectName: "profil-preferences-erreur"; text: profile.preferencesError }
        }

        PrimaryButton {
            objectName: "profil-enregistrer"
            Layout.alignment: Qt.AlignRight
            implicitHeight: 44
            leftPadding: 22
            rightPadding: 22
            text: page.l10n.save
            enabled: profile.dirty && !profile.saving
            loading: profile.saving
            onClicked: profile.save()
            FocusRing {}
        }
    }
}
