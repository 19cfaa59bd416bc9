import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the message view until it lands: the person's bubble, or the
// reply's prose through the Markdown view (thinking dots while nothing has
// arrived), a card that opens its creation, and the follow-up suggestions.
ColumnLayout {
    id: view

    property string messageKey
    property bool isUser: false
    /// The row's text (Markdown for replies).
    property string content
    /// The reply's prose, without its file and suggestion blocks.
    property string prose: content
    property bool live: false
    property string status
    property Item viewport: null
    property bool hasCreation: false
    property string creationTitle
    /// The side panel shows this reply's creation.
    property bool panelShows: false
    property var suggestions: []
    signal openCreation(string file)
    signal picked(string prompt)

    spacing: 10

    Rectangle {
        visible: view.isUser
        Layout.alignment: Qt.AlignRight
        Layout.maximumWidth: view.width * 0.8
        implicitWidth: bubble.width + 28
        implicitHeight: bubble.implicitHeight + 20
        radius: 18
        color: Theme.surfaceMuted

        // The text's own width, so the bubble wraps only what is longer than it may be.
        TextMetrics {
            id: natural
            font: bubble.font
            text: view.content
        }

        Label {
            id: bubble
            anchors.centerIn: parent
            width: Math.min(Math.ceil(natural.advanceWidth) + 2, view.width * 0.8 - 28)
            text: view.content
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.readingFont(15.5)
            color: Theme.ink
        }
    }

    ThinkingDots {
        visible: !view.isUser && view.live && view.content === ""
    }

    StreamingMarkdown {
        objectName: "answer-" + view.messageKey
        visible: !view.isUser && view.prose !== ""
        Layout.fillWidth: true
        text: visible ? view.prose : ""
        live: view.live
        revealKey: view.messageKey
        viewport: view.viewport
    }

    Button {
        objectName: "creation-" + view.messageKey
        visible: !view.isUser && view.hasCreation
        highlighted: view.panelShows
        text: view.creationTitle || L10n.l10n.creationUntitled
        Accessible.name: L10n.l10n.creationOpenSemantics(text)
        onClicked: view.openCreation("")
    }

    Flow {
        objectName: "suggestions-" + view.messageKey
        visible: view.suggestions.length > 0
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: view.suggestions
            delegate: Button {
                required property string modelData
                text: modelData
                flat: true
                Accessible.name: modelData
                onClicked: view.picked(modelData)
            }
        }
    }
}
