import QtQuick
import Tavro.Core

// What dims the window behind a modal popup or drawer: the theme's scrim
// (the Material style's own is a light grey in its dark theme).
Rectangle {
    color: Theme.scrim
}
