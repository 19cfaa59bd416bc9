import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The linked store accounts: Apple and Google sections, each with its
// accounts (verify again, remove) and its add button. It loads nothing
// itself: the hub's controller holds the accounts.
BuildScreenFrame {
    id: screen
    objectName: "comptes-stores"
    title: l10n.storeBuildAccountsTitle

    readonly property alias accounts: accountsState
    StoreAccountsController {
        id: accountsState
        controller: screen.controller
    }

    function add(kind) {
        const done = (account) => { if (account) Notices.inform(screen.l10n.storeBuildAccountAdded) }
        if (kind === "apple") screen.pages.addAppleAccount(done)
        else screen.pages.addGoogleAccount(done)
    }

    BuildPage {
        anchors.fill: parent
        maxWidth: 760
        BuildNotice {
            tone: "accent"
            icon: "lock"
            body: screen.l10n.storeBuildAccountsIntro
        }
        Repeater {
            model: ["apple", "google"]
            delegate: BuildCard {
                id: section
                required property string modelData
                readonly property StoreAccountListModel list: modelData === "apple" ? accountsState.appleAccounts : accountsState.googleAccounts
                objectName: "section-" + modelData
                title: modelData === "apple" ? screen.l10n.storeBuildAppleSection : screen.l10n.storeBuildGoogleSection
                subtitle: modelData === "apple" ? screen.l10n.storeBuildAppleNeeds : screen.l10n.storeBuildGoogleNeeds
                trailing: BuildBadgeIcon { icon: section.modelData === "apple" ? "phone" : "app"; size: 36 }
                Text {
                    objectName: "aucun-compte-" + section.modelData
                    width: parent.width
                    visible: rows.count === 0
                    text: section.modelData === "apple" ? screen.l10n.storeBuildNoAppleAccount : screen.l10n.storeBuildNoGoogleAccount
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14)
                    color: Theme.inkMuted
                }
                Repeater {
                    id: rows
                    model: section.list
                    delegate: StoreAccountRow { accounts: accountsState; width: section.width - 2 * section.padding }
                }
                Loader {
                    sourceComponent: rows.count === 0 ? filledAdd : outlinedAdd
                    Component {
                        id: filledAdd
                        PrimaryButton {
                            objectName: "ajouter-" + section.modelData
                            property bool filled: true
                            implicitHeight: 42
                            leftPadding: 18; rightPadding: 18
                            text: section.modelData === "apple" ? screen.l10n.storeBuildAddApple : screen.l10n.storeBuildAddGoogle
                            onClicked: screen.add(section.modelData)
                            contentItem: AddAccountLabel { text: parent.text; color: Theme.onAccent }
                        }
                    }
                    Component {
                        id: outlinedAdd
                        OutlinedButton {
                            objectName: "ajouter-" + section.modelData
                            property bool filled: false
                            implicitHeight: 42
                            leftPadding: 18; rightPadding: 18
                            text: section.modelData === "apple" ? screen.l10n.storeBuildAddApple : screen.l10n.storeBuildAddGoogle
                            onClicked: screen.add(section.modelData)
                            contentItem: AddAccountLabel { text: parent.text; color: Theme.ink }
                        }
                    }
                }
            }
        }
    }
}
