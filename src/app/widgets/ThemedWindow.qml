import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro.Core

// A window in the theme in force: its background and the Material style's
// own theme and colours follow `Theme` (so stock controls turn dark with
// it), and the tree is mirrored in a right-to-left language. The app's root
// and the tests' windows are made from it, so both show the same controls.
ApplicationWindow {
    color: Theme.background
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.accent
    Material.primary: Theme.accent
    Material.background: Theme.surface
    Material.foreground: Theme.ink
    // Buttons keep the catalog's sentence case (the style writes them in capitals).
    font.capitalization: Font.MixedCase

    LayoutMirroring.enabled: TavroApp.rightToLeft
    LayoutMirroring.childrenInherit: true
}
