import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// A theme card: a 70-high miniature in the theme's own colours (the
// automatic one light on its start half, dark on its end half) and the label.
AbstractButton {
    id: card
    objectName: "theme-" + theme

    property string theme
    property string label
    property bool selected: false
    /// The fixed light and dark colours.
    property var lightColors: ({})
    property var darkColors: ({})

    implicitHeight: 70 + 8 + labelText.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: card.label
    Accessible.selected: card.selected

    contentItem: Item {
        Item {
            id: miniature
            width: parent.width
            height: 70
            clip: true

            SettingsThemeMiniature {
                visible: card.theme !== "dark"
                width: card.theme === "auto" ? parent.width / 2 : parent.width
                height: parent.height
                // The light half is drawn whole and cut at the middle.
                innerWidth: miniature.width
                dark: false
                colors: card.lightColors
                x: card.theme === "auto" && card.LayoutMirroring.enabled ? parent.width / 2 : 0
                anchoredRight: false
            }
            SettingsThemeMiniature {
                visible: card.theme !== "light"
                width: card.theme === "auto" ? parent.width / 2 : parent.width
                height: parent.height
                innerWidth: miniature.width
                dark: true
                colors: card.darkColors
                x: card.theme === "auto" && !card.LayoutMirroring.enabled ? parent.width / 2 : 0
                anchoredRight: true
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: card.selected ? 2.5 : 1
                border.color: card.selected ? Theme.accent : Theme.line
                Behavior on border.width { NumberAnimation { duration: 150 } }
            }
        }
        Text {
            id: labelText
            anchors.top: miniature.bottom
            anchors.topMargin: 8
            width: parent.width
            text: card.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(13, card.selected ? 600 : 400)
            color: card.selected ? Theme.accentInk : Theme.ink
            Accessible.ignored: true
        }
    }
    FocusRing {}
}
