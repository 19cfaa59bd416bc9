import QtQuick

// Where an embedded page goes. The page (Tavro.Browser's PreviewPage) is
// loaded by address when this is made, so the browser engine and its module
// load with the first page shown, not at start. If the module cannot load,
// the page counts as failed.
Item {
    id: root

    /// A complete HTML document; empty: show `address`.
    property string document: ""
    property url address
    /// Any change loads the page again.
    property int reloadToken: 0
    /// The server preview's rules and profile; else a creation's.
    property bool serverPreview: false
    property bool privateMode: true
    /// Accessible name of the page, from the owner.
    property string label: ""
    /// The page once loaded (PreviewPage), else null.
    readonly property Item page: loader.item

    signal navigationRefused(url address, string message)
    signal externalLinkBlocked(url address, string message)
    signal failed()

    Loader {
        id: loader
        anchors.fill: parent
        // Reported after the owner's bindings settle, as the page reports its own failures.
        onStatusChanged: {
            if (status === Loader.Error)
                Qt.callLater(root.failed)
        }
        // The page takes its profile from `serverPreview` as it is made.
        Component.onCompleted: setSource(Qt.resolvedUrl("EmbeddedPageView.qml"), { host: root })
    }
}
