import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The icon as Android and iPhone show it, side by side on dark tiles.
RowLayout {
    id: pair
    property string name
    property var bytes: undefined
    property string address
    property string themeColor
    property string backgroundColor
    readonly property AppLocalizations l10n: L10n.l10n

    objectName: "apercu-icones"
    width: parent ? parent.width : implicitWidth
    spacing: 12

    Repeater {
        model: [{ shape: "android", label: pair.l10n.storeBuildIconPreviewAndroid, from: "#1B2A3A", to: "#0B111A" },
                { shape: "ios", label: pair.l10n.storeBuildIconPreviewIos, from: "#2A1E3F", to: "#0E0A18" }]
        delegate: ColumnLayout {
            required property var modelData
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 6
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 132
                radius: 14
                gradient: Gradient {
                    GradientStop { position: 0; color: modelData.from }
                    GradientStop { position: 1; color: modelData.to }
                }
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 16
                    spacing: 8
                    AppIconView {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 60
                        shape: modelData.shape
                        name: pair.name
                        bytes: pair.bytes
                        address: pair.address
                        themeColor: pair.themeColor
                        backgroundColor: pair.backgroundColor
                    }
                    Text {
                        width: parent.width
                        text: pair.name.trim() === "" ? "…" : pair.name.trim()
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.uiFont(11.5)
                        color: "white"
                    }
                }
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: modelData.label
                textFormat: Text.PlainText
                font: Theme.uiFont(12, 700)
                color: Theme.inkMuted
            }
        }
    }
}
