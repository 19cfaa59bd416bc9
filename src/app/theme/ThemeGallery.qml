import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core

// Every glyph in both themes, the marks and every text style (debug builds).
Rectangle {
    id: gallery
    objectName: "themeGallery"
    color: Theme.background

    readonly property var glyphs: ["menu", "newChat", "up", "stop", "globe", "app", "chat", "back", "close",
        "copy", "info", "lock", "chevronDown", "check", "trash", "logout", "server", "plus", "person",
        "arrowUpRight", "sparkle", "pen", "star", "starFilled", "thumbUp", "thumbUpFilled", "thumbDown",
        "thumbDownFilled", "retry", "settings", "help", "search", "download", "contrast", "gauge", "database",
        "chevronRight", "more", "mic", "attach", "image", "file", "camera", "volume", "folder", "brain", "clock",
        "paperPlane", "messengerBubble", "eye", "eyeOff",
        "code", "terminal", "fileText", "braces", "palette", "table", "folderOpen", "monitor", "tablet", "phone",
        "rocket", "bulb", "reload", "movie", "equalizer", "slides", "filePdf", "grid", "textLines", "fileBlank",
        "share", "play",
        "mail", "hub", "draft", "issue", "comment", "merge", "commit", "block", "swap", "hourglass", "error",
        "warning"]

    component GlyphSheet: Rectangle {
        id: sheet
        property bool darkSheet
        readonly property color ink: darkSheet ? "#EEF0FA" : "#0B0D1A"
        color: darkSheet ? "#0F111C" : "#FFFFFF"
        radius: 12
        implicitWidth: grid.implicitWidth + 24
        implicitHeight: grid.implicitHeight + 24
        Grid {
            id: grid
            anchors.centerIn: parent
            columns: 13
            spacing: 10
            Repeater {
                model: gallery.glyphs
                delegate: TavroIcon {
                    required property string modelData
                    name: modelData
                    size: 24
                    color: sheet.ink
                }
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        ColumnLayout {
            id: column
            x: 24
            y: 24
            spacing: 16
            RowLayout {
                spacing: 16
                TavroMark { size: 64 }
                TavroWordmark {}
                Text { text: "Display 28"; font: Theme.displayFont(28); color: Theme.ink }
                Text { text: "Serif 24"; font: Theme.serifFont(24); color: Theme.ink }
            }
            Text { text: "Reading style: the assistant writes here."; font: Theme.readingFont(); color: Theme.ink }
            Text { text: "const mono = 'GeistMono';"; font: Theme.monoFont(13.5); color: Theme.inkMuted }
            RowLayout {
                spacing: 16
                GlyphSheet { darkSheet: false }
                GlyphSheet { darkSheet: true }
            }
            Row {
                spacing: 6
                Repeater {
                    model: ["background", "surface", "surfaceMuted", "ink", "inkMuted", "line", "accent",
                        "accentInk", "accentSoft", "onAccent", "warm", "success", "danger", "shadow", "scrim", "paper"]
                    delegate: Rectangle {
                        required property string modelData
                        width: 36
                        height: 36
                        radius: 8
                        color: Theme[modelData]
                        border.color: Theme.line
                    }
                }
            }
            ColumnLayout {
                Layout.preferredWidth: 360
                spacing: 8
                ProviderButton { provider: "google"; label: "Continue with Google"; Layout.fillWidth: true }
                ProviderButton { provider: "apple"; label: "Continue with Apple"; Layout.fillWidth: true }
                ProviderButton { provider: "github"; label: "Continue with GitHub"; Layout.fillWidth: true; loading: true }
            }
            Button {
                text: Theme.dark ? "Light" : "Dark"
                onClicked: Theme.mode = Theme.dark ? "light" : "dark"
            }
        }
    }
}
