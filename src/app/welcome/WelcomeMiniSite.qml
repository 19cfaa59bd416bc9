import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Welcome

// A bakery's home page in miniature, 340 by 174, in fixed light colours that
// do not follow the theme.
Rectangle {
    id: site

    /// The three products' prices, already formatted.
    property var prices: []

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property color ink: "#2A1E14"
    readonly property color muted: "#8A7A6A"
    readonly property color warm: "#E8A23A"
    readonly property color tile: "#F1E6D6"

    width: 340
    height: 174
    color: "#FFFBF5"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6

        RowLayout {
            spacing: 5
            Rectangle { width: 7; height: 7; radius: 3.5; color: site.warm }
            Text {
                text: site.l10n.exampleSiteName
                textFormat: Text.PlainText
                font: Theme.uiFont(8, 700)
                color: site.ink
            }
            Item { Layout.fillWidth: true }
            Repeater {
                model: 3
                Rectangle { width: 18; height: 3; radius: 1.5; color: "#D8CCBD" }
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: site.l10n.exampleSiteHeadline
            textFormat: Text.PlainText
            font: Theme.uiFont(13, 700)
            lineHeight: 1.05
            color: site.ink
        }
        Text {
            Layout.fillWidth: true
            text: site.l10n.exampleSiteTagline
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.uiFont(6.5)
            color: site.muted
        }
        Rectangle {
            implicitWidth: order.implicitWidth + 14
            implicitHeight: 14
            radius: 7
            color: site.warm
            Text {
                id: order
                anchors.centerIn: parent
                text: site.l10n.exampleSiteOrder
                textFormat: Text.PlainText
                font: Theme.uiFont(6.5, 700)
                color: "#FFFFFF"
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 2
            spacing: 6
            Repeater {
                model: [site.l10n.exampleProduct1, site.l10n.exampleProduct2, site.l10n.exampleProduct3]
                ColumnLayout {
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 2
                    Rectangle { Layout.fillWidth: true; implicitHeight: 26; radius: 4; color: site.tile }
                    Text {
                        Layout.fillWidth: true
                        text: modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.uiFont(6.5, 600)
                        color: site.ink
                    }
                    Text {
                        text: site.prices[index] ?? ""
                        textFormat: Text.PlainText
                        font: Theme.uiFont(6)
                        color: site.muted
                    }
                }
            }
        }
    }
}
