import QtQuick
import QtWebEngine
import Tavro.Core
import Tavro.Browser

// One embedded page showing a document or an address. The owner shows it
// only once the embedded browser is ready, and follows its refusals and its
// failure; PreviewPageController decides everything else.
Item {
    id: root

    /// A complete HTML document; empty: show `address`.
    property string document: ""
    property url address
    /// Any change loads the page again.
    property int reloadToken: 0
    property int guard: PreviewPageController.Creation
    property bool privateMode: true
    /// Accessible name of the page, from the owner.
    property string label: ""
    readonly property alias page: page

    signal navigationRefused(url address, string message)
    signal externalLinkBlocked(url address, string message)
    signal failed()

    Accessible.role: Accessible.Pane
    Accessible.name: root.label

    PreviewPageController {
        id: page
        document: root.document
        address: root.address
        reloadToken: root.reloadToken
        guard: root.guard
        privateMode: root.privateMode
        onNavigationRefused: (address, message) => root.navigationRefused(address, message)
        onExternalLinkBlocked: (address, message) => root.externalLinkBlocked(address, message)
        onFailed: root.failed()
    }

    EmbeddedBrowserController {
        id: browser
    }

    Loader {
        id: viewLoader
        anchors.fill: parent
        active: page.profile !== null
        sourceComponent: WebEngineView {
            objectName: "pageView"
            profile: page.profile
            onFeaturePermissionRequested: (origin, feature) => grantFeaturePermission(origin, feature, false)
            onRegisterProtocolHandlerRequested: request => request.reject()
            onFileSystemAccessRequested: request => request.reject()
            onJavaScriptConsoleMessage: (level, message) => page.consoleMessage(level, message)
        }
        onLoaded: page.attachView(item)
        onStatusChanged: {
            if (status === Loader.Error)
                page.viewFailed("vue non créée")
        }
    }

    // While the panel divider is dragged, the page must not take the pointer.
    MouseArea {
        anchors.fill: parent
        visible: browser.framesInert
        cursorShape: Qt.SplitHCursor
    }
}
