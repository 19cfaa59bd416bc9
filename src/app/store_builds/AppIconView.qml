import QtQuick
import QtQuick.Shapes
import Tavro.Core
import Tavro.StoreBuilds

// An app's icon: its picture clipped to the shape, else its first letter on
// the theme colour; the frame filled with the background colour, over a
// plain shadow (6.4 has no blur effect).
Item {
    id: icon
    property string name
    property var bytes: undefined
    property string address
    property string themeColor
    property string backgroundColor
    property real size: 52
    /// "android", "ios" or "card".
    property string shape: "card"

    readonly property color tileColor: BuildViews.tileColor(themeColor, Theme.accent)
    readonly property color frameColor: BuildViews.frameColor(backgroundColor)
    readonly property string outline: BuildViews.iconShape(shape, size)
    readonly property alias pictureShown: picture.shown

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    Shape {
        // The shadow: the same outline, darker, a little lower.
        x: 0; y: icon.size * 0.04
        width: icon.size; height: icon.size
        opacity: 0.5
        ShapePath {
            strokeWidth: -1
            fillColor: Theme.shadow
            PathSvg { path: icon.outline }
        }
    }
    Shape {
        width: icon.size; height: icon.size
        antialiasing: true
        ShapePath {
            strokeWidth: -1
            fillColor: picture.shown ? icon.frameColor : icon.tileColor
            PathSvg { path: icon.outline }
        }
    }
    Text {
        objectName: "lettre-icone"
        anchors.centerIn: parent
        visible: !picture.shown
        text: BuildViews.letter(icon.name)
        textFormat: Text.PlainText
        font: Theme.uiFont(icon.size * 0.44, 700)
        color: BuildViews.letterColor(icon.tileColor)
        Accessible.ignored: true
    }
    BuildIconPicture {
        id: picture
        width: icon.size; height: icon.size
        shape: icon.shape
        bytes: icon.bytes === undefined ? "" : icon.bytes
        address: icon.address
    }
}
