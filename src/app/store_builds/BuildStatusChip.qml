import QtQuick
import Tavro.Core
import Tavro.StoreBuilds

// The status of a build as a pill: its text, tone and mark come from BuildViews.
BuildPill {
    id: chip
    /// The build's status key ("queued", "running", …).
    property string status
    /// The failed build delivered some of its files.
    property bool partial: false
    readonly property var shown: { L10n.language; return BuildViews.statusChip(status, partial) }

    objectName: "statut-" + status
    text: shown.text || ""
    tone: shown.tone || "muted"
    icon: shown.mark || ""
    busy: shown.busy || false
}
