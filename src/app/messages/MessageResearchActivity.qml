import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// A research reply's line: a spinner while live (else the search glyph),
// "Deep research" in bold with its counts, and, while the research is still
// going on, "Searching: " and its last query below.
Column {
    id: root
    objectName: "recherche-approfondie"

    required property MessageViewController controller

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: title.text + (summary.text !== "" ? " · " + root.controller.researchSummary : "")

    Row {
        width: root.width
        spacing: 8
        BusyIndicator {
            visible: root.controller.live
            width: 14
            height: 14
            running: visible
            anchors.verticalCenter: parent.verticalCenter
        }
        TavroIcon {
            visible: !root.controller.live
            name: "search"
            size: 14
            color: Theme.inkMuted
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: title
            text: L10n.l10n.researchToggle
            font: Theme.uiFont(13.5, 600)
            color: Theme.ink
        }
        Text {
            id: summary
            objectName: "recherche-approfondie-resume"
            visible: text !== ""
            width: Math.max(0, root.width - title.width - 40)
            text: root.controller.researchSummary !== "" ? "· " + root.controller.researchSummary : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
    }
    Text {
        objectName: "recherche-approfondie-courante"
        visible: text !== ""
        leftPadding: 22
        width: root.width
        text: root.controller.researchCurrent
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.uiFont(13)
        color: Theme.inkMuted
    }
}
