import QtQuick
import Tavro.Browser

// The page of an EmbeddedPage, following its host. Only EmbeddedPage loads
// this file, by address: naming it anywhere else would load the browser
// engine with the file that names it.
PreviewPage {
    required property EmbeddedPage host

    document: host.document
    address: host.address
    reloadToken: host.reloadToken
    guard: host.serverPreview ? PreviewPageController.ServerPreview : PreviewPageController.Creation
    privateMode: host.privateMode
    label: host.label
    onNavigationRefused: (address, message) => host.navigationRefused(address, message)
    onExternalLinkBlocked: (address, message) => host.externalLinkBlocked(address, message)
    onFailed: host.failed()
}
