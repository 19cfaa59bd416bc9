import QtQuick
import QtQuick.Controls
import Tavro.Attachments
import Tavro.Core

// A round button of the image viewer: white glyph on white at 14 %.
Rectangle {
    id: button
    property string glyph
    property string label
    signal tapped()

    width: 42
    height: 42
    radius: 21
    color: Qt.rgba(1, 1, 1, 0.14)
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.tapped()
    PlainToolTip {
        visible: hover.hovered
        text: button.label
    }
    HoverHandler { id: hover }
    TavroIcon { anchors.centerIn: parent; name: button.glyph; size: 18; color: "white" }
    TapHandler { onTapped: button.tapped() }
}
