import QtQuick
import Tavro.Core
import Tavro.StoreBuilds

// A build failure explained: its title and help in a danger notice, and the
// remedy's button when there is one and the caller takes it.
BuildNotice {
    id: card
    property string code
    property string fallback
    /// Whether the caller acts on the remedy (`actionRequested`).
    property bool acting: false
    /// The remedy is running: its button waits.
    property bool busy: false
    signal actionRequested(string action)
    readonly property var shown: { L10n.language; return BuildViews.errorCard(code, fallback) }

    objectName: "erreur-" + (code !== "" ? code : "inconnue")
    tone: "danger"
    icon: "info"
    title: shown.title || ""
    body: shown.body || ""
    action: acting && (shown.action || "") !== "" ? remedy : null

    Component {
        id: remedy
        PrimaryButton {
            objectName: "remede-" + card.shown.action
            implicitHeight: 40
            enabled: !card.busy
            loading: card.busy
            text: card.shown.actionLabel
            onClicked: card.actionRequested(card.shown.action)
        }
    }
}
