import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The page of one app: its identity and the build button, the newer
// creation notice, the running build, the readiness checklist, the signing
// key and the builds so far. Opening it loads the history and checks.
BuildScreenFrame {
    id: screen
    objectName: "app-build"
    title: appState.name

    property string appId
    property string messageId
    readonly property alias app: appState

    BuildAppScreenController {
        id: appState
        controller: screen.controller
        appId: screen.appId
        messageId: screen.messageId
        onDeleted: screen.leave()
    }
    ChecklistActionsController {
        id: actionsBridge
        controller: screen.controller
        onAccountFormRequested: (storeKey) => {
            const done = (account) => actionsBridge.accountFormClosed(account ? account.id : "")
            if (storeKey === "apple") screen.pages.addAppleAccount(done)
            else screen.pages.addGoogleAccount(done)
        }
        onWizardRequested: (appId) => screen.pages.pushAppWizard({ appId: appId }, () => actionsBridge.closed())
        onKeyCreatedDialogRequested: (appId) => keyCreated.openFor(appId, () => actionsBridge.closed())
        onStoreAppGuideRequested: (appId, storeKey) => storeAppGuide.openFor(appId, storeKey, () => actionsBridge.closed())
    }
    Component.onCompleted: Qt.callLater(() => appState.open())

    function build() {
        if (!appState.known) return
        screen.pages.showBuildRunSheet(screen, screen.appId, appState.messageIdToBuild, "", (buildId) => {
            if (buildId !== "" && screen.pages && screen.pages.currentItem === screen) screen.pages.pushProgress(screen.appId, buildId)
        })
    }
    function edit() { screen.pages.pushAppWizard({ appId: screen.appId }, null) }

    barActions: [
        ToolButton {
            objectName: "modifier-app"
            visible: appState.known
            Accessible.name: screen.l10n.storeBuildEdit
            PlainToolTip { visible: parent.hovered; text: screen.l10n.storeBuildEdit }
            onClicked: screen.edit()
            TavroIcon { anchors.centerIn: parent; name: "pen"; size: 20; color: Theme.ink }
        },
        ToolButton {
            objectName: "plus-app"
            visible: appState.known
            Accessible.name: screen.l10n.moreLabel
            PlainToolTip { visible: parent.hovered; text: screen.l10n.moreLabel }
            onClicked: moreMenu.open()
            TavroIcon { anchors.centerIn: parent; name: "more"; size: 20; color: Theme.ink }
            Menu {
                id: moreMenu
                y: parent.height
                MenuItem {
                    objectName: "supprimer-app"
                    text: screen.l10n.storeBuildDeleteApp
                    onTriggered: deleteDialog.open()
                    contentItem: Text { text: parent.text; textFormat: Text.PlainText; font: Theme.uiFont(14); color: Theme.danger }
                }
            }
        }
    ]

    BuildPage {
        id: page
        anchors.fill: parent
        visible: appState.known
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -72) appState.open()

        BuildCard {
            objectName: "entete-app"
            width: parent.width
            RowLayout {
                width: parent.width
                spacing: 14
                AppIconView {
                    name: appState.name
                    address: appState.iconUrl
                    themeColor: appState.themeColor
                    backgroundColor: appState.backgroundColor
                    size: 72
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.maximumWidth: parent.width - (badge.visible ? badge.width + 8 : 0)
                            text: appState.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.displayFont(22)
                            color: Theme.ink
                        }
                        StackBadge { id: badge; visible: appState.stack !== ""; stack: appState.stack }
                        Item { Layout.fillWidth: true }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: appState.versionText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(13.5)
                        color: Theme.inkMuted
                    }
                }
            }
            BuildIdentifierLine {
                width: parent.width
                visible: appState.androidPackage !== ""
                icon: "app"
                label: screen.l10n.storeBuildIconPreviewAndroid
                value: appState.androidPackage
            }
            BuildIdentifierLine {
                width: parent.width
                visible: appState.iosBundleId !== ""
                icon: "phone"
                label: screen.l10n.storeBuildPlatformIos
                value: appState.iosBundleId
            }
            PrimaryButton {
                objectName: "compiler-app"
                width: parent.width
                enabled: appState.buildEnabled
                text: screen.l10n.storeBuildBuildButton
                onClicked: screen.build()
            }
            Text {
                width: parent.width
                text: appState.quotaText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
        }

        BuildNotice {
            objectName: "version-plus-recente"
            width: parent.width
            visible: appState.messageIdToBuild !== ""
            tone: "accent"
            icon: "reload"
            body: screen.l10n.storeBuildNewerCreation
        }

        AbstractButton {
            objectName: "compilation-en-cours"
            width: parent.width
            visible: appState.activeBuildId !== ""
            implicitHeight: bannerRow.implicitHeight + 28
            Accessible.name: appState.activeStatusText + " " + screen.l10n.storeBuildFollow
            Accessible.role: Accessible.Button
            onClicked: screen.pages.pushProgress(screen.appId, appState.activeBuildId)
            background: Rectangle { radius: 16; color: Theme.accentSoft; FocusRing { radius: 19 } }
            contentItem: Item {}
            RowLayout {
                id: bannerRow
                anchors.fill: parent
                anchors.margins: 14
                spacing: 12
                BusyIndicator { implicitWidth: 24; implicitHeight: 24; running: parent.visible }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text { Layout.fillWidth: true; text: appState.activeStatusText; textFormat: Text.PlainText; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(14, 700); color: Theme.ink }
                    Text { Layout.fillWidth: true; visible: text !== ""; text: appState.activeStepText; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(13); color: Theme.inkMuted }
                }
                Text { text: screen.l10n.storeBuildFollow; textFormat: Text.PlainText; font: Theme.uiFont(14, 600); color: Theme.accentInk }
                TavroIcon { name: "chevronRight"; size: 18; color: Theme.accentInk }
            }
        }

        BuildCard {
            objectName: "carte-verification"
            width: parent.width
            title: screen.l10n.storeBuildChecklistTitle
            subtitle: appState.checklistSubtitle
            trailing: appState.checking ? checkSpinner : checkAgain
            Component { id: checkSpinner; BusyIndicator { implicitWidth: 22; implicitHeight: 22; running: true } }
            Component {
                id: checkAgain
                ToolButton {
                    objectName: "reverifier"
                    Accessible.name: screen.l10n.storeBuildCheckAgain
                    PlainToolTip { visible: parent.hovered; text: screen.l10n.storeBuildCheckAgain }
                    onClicked: appState.check()
                    TavroIcon { anchors.centerIn: parent; name: "retry"; size: 18; color: Theme.ink }
                }
            }
            ChecklistView {
                width: parent.width
                visible: appState.hasChecklist
                model: appState.checklist
                runningAction: actionsBridge.running
                onActionRequested: (itemKey, action) => actionsBridge.run(screen.appId, action, itemKey)
            }
            Text {
                width: parent.width
                visible: !appState.hasChecklist
                text: appState.checkErrorText !== "" ? appState.checkErrorText : screen.l10n.storeBuildChecking
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14)
                color: appState.checkErrorText !== "" ? Theme.danger : Theme.inkMuted
            }
        }

        BuildCard {
            width: parent.width
            visible: appState.androidPackage !== ""
            title: screen.l10n.storeBuildKeyTitle
            KeystoreSection { controller: screen.controller; appId: screen.appId; pages: screen.pages }
        }

        BuildSectionLabel { width: parent.width; text: screen.l10n.storeBuildHistoryTitle }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: appState.historyLoading
            running: visible
            implicitWidth: 28; implicitHeight: 28
        }
        BuildCard {
            width: parent.width
            visible: !appState.historyLoading && historyRows.count === 0
            subtitle: screen.l10n.storeBuildHistoryEmpty
        }
        BuildCard {
            width: parent.width
            visible: historyRows.count > 0
            padding: 6
            innerSpacing: 0
            Repeater {
                id: historyRows
                model: appState.history
                delegate: BuildHistoryRow {
                    width: parent.width
                    onOpened: (buildId) => screen.pages.pushProgress(screen.appId, buildId)
                }
            }
        }
    }

    AppDialog {
        id: deleteDialog
        objectName: "supprimer-app-dialogue"
        defaultButton: deleteAppCancel
        title: screen.l10n.storeBuildDeleteAppTitle(appState.name)
        contentItem: Label {
            text: screen.l10n.storeBuildDeleteAppBody
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            color: Theme.inkMuted
        }
        footer: Item {
            LayoutMirroring.enabled: TavroApp.rightToLeft
            LayoutMirroring.childrenInherit: true
            implicitHeight: deleteButtons.implicitHeight + 32
            Flow {
                id: deleteButtons
                anchors.right: parent.right
                anchors.left: parent.left
                anchors.margins: 20
                anchors.verticalCenter: parent.verticalCenter
                layoutDirection: TavroApp.rightToLeft ? Qt.LeftToRight : Qt.RightToLeft
                spacing: 8
                PrimaryButton {
                    id: deleteAppButton
                    objectName: "confirmer-suppression-app"
                    implicitHeight: 40
                    fill: Theme.danger
                    text: screen.l10n.deleteLabel
                    onClicked: { deleteDialog.close(); appState.deleteApp() }
                }
                TextButton {
                    objectName: "telecharger-cle-avant"
                    // The flow lines up tops: one height puts the labels on one line.
                    implicitHeight: deleteAppButton.implicitHeight
                    visible: appState.hasKeystore
                    text: screen.l10n.storeBuildDeleteAppDownloadKey
                    onClicked: { deleteDialog.close(); appState.downloadKey() }
                }
                TextButton {
                    id: deleteAppCancel
                    objectName: "annuler-suppression-app"
                    implicitHeight: deleteAppButton.implicitHeight
                    text: screen.l10n.cancel
                    onClicked: deleteDialog.close()
                }
            }
        }
    }
    KeystoreCreatedDialog { id: keyCreated; controller: screen.controller }
    CreateStoreAppSheet { id: storeAppGuide; controller: screen.controller }
}
