import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.Core
import Tavro.StoreBuilds

// The store-build screens above the chat: every screen is pushed through
// `pushBuildScreen`, which hands it the hub's one controller and the
// pages. Nothing pushed here makes or disposes a
// controller; the scope that owns it does, when the pages go.
StackView {
    id: pages
    objectName: "pages-build"

    property StoreBuildController controller: null
    /// The first screen.
    property Component home: null
    signal closed()

    /// The properties every store-build screen receives, over `properties`.
    function wrapBuildProviders(properties) {
        var wrapped = properties || {}
        wrapped.controller = pages.controller
        wrapped.pages = pages
        return wrapped
    }
    /// Pushes a screen; `onResult(result)` runs when it closes (null when left).
    function pushBuildScreen(component, properties, onResult, fullscreenDialog) {
        var wrapped = wrapBuildProviders(properties)
        wrapped.fullscreenDialog = fullscreenDialog === true
        var screen = push(component, wrapped)
        if (screen) screen.resultHandler = onResult || null
        return screen
    }
    /// Closes `screen` (the top one) with `result`.
    function closeWith(screen, result) {
        if (currentItem !== screen) return
        var handler = screen.resultHandler
        // The screen lets go of what it holds (a form its key) before it goes.
        if (screen.leaving) screen.leaving()
        if (depth > 1) pop()
        else closed()
        if (handler) handler(result === undefined ? null : result)
    }
    function back() {
        if (currentItem) closeWith(currentItem, null)
    }

    function addAppleAccount(onResult) { return pushBuildScreen(appleScreen, {}, onResult, true) }
    function addGoogleAccount(onResult) { return pushBuildScreen(googleScreen, {}, onResult, true) }
    function pushAccounts() { return pushBuildScreen(accountsScreen, {}, null, false) }
    /// The app wizard: `appId` for an app to edit, else a new app from
    /// `initialName`, `conversationId`, `messageId`, `userName`, `userEmail`, `locale`.
    function pushAppWizard(properties, onResult) { return pushBuildScreen(wizardScreen, properties, onResult, false) }
    /// Where a new app's wizard leads once done: the app screen takes its
    /// place, so going back from it shows the hub.
    function showBuiltApp(wizard, appId) {
        if (currentItem !== wizard) return
        if (wizard.leaving) wizard.leaving()
        replace(wizard, appScreen, wrapBuildProviders({ appId: appId }))
    }
    /// The page of one app; `messageId` the creation it was opened for.
    function pushAppScreen(appId, messageId) {
        return pushBuildScreen(appScreen, { appId: appId, messageId: messageId || "" }, null, false)
    }
    /// Follows one build of an app.
    function pushProgress(appId, buildId) {
        return pushBuildScreen(progressScreen, { appId: appId, buildId: buildId }, null, false)
    }
    /// Puts the progress of a new build in place of `screen` ("Build again").
    function replaceProgress(screen, appId, buildId) {
        if (currentItem !== screen) return
        replace(screen, progressScreen, wrapBuildProviders({ appId: appId, buildId: buildId }))
    }
    /// The run sheet over `host`; `onResult(buildId)` with "" when closed without starting.
    function showBuildRunSheet(host, appId, messageId, previousBuildId, onResult) {
        var sheet = runSheet.createObject(host, wrapBuildProviders({ appId: appId, messageId: messageId || "",
                                                                    previousBuildId: previousBuildId || "" }))
        sheet.openWith(function (buildId) {
            sheet.destroy()
            if (onResult) onResult(buildId || "")
        })
        return sheet
    }

    Component.onCompleted: if (home) push(home, wrapBuildProviders({}), StackView.Immediate)

    Component { id: appleScreen; AppleAccountScreen {} }
    Component { id: googleScreen; GoogleAccountScreen {} }
    Component { id: accountsScreen; StoreAccountsScreen {} }
    Component { id: wizardScreen; BuildAppWizard {} }
    Component { id: appScreen; BuildAppScreen {} }
    Component { id: progressScreen; BuildProgressScreen {} }
    Component { id: runSheet; BuildRunSheet {} }
}
