import QtQuick
import Tavro.Core
import Tavro.Creation

// The icon of a creation's kind: a globe for a site, the app glyph for an
// app, angle brackets one pixel larger for a project.
TavroIcon {
    property string glyph: "globe"
    property real baseSize: 22
    name: glyph
    size: glyph === "code" ? baseSize + 1 : baseSize
}
