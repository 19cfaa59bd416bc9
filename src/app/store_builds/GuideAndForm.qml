import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A guide beside its form: from 900 wide, two columns that scroll apart
// (the guide taking what the 400-wide form leaves, 1080 at most); below,
// one page: introduction, guide, form.
Item {
    id: layout
    property string intro
    property string formTitle
    property string formKey
    property Component guideBody: null
    property Component formBody: null
    readonly property bool wide: width >= 900

    Component {
        id: introText
        Text {
            text: layout.intro
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(15)
            color: Theme.inkMuted
        }
    }
    Component {
        id: guideCard
        BuildCard {
            Loader { width: parent.width; sourceComponent: layout.guideBody }
        }
    }
    Component {
        id: formCard
        BuildCard {
            objectName: layout.formKey
            title: layout.formTitle
            Loader { width: parent.width; sourceComponent: layout.formBody }
        }
    }

    Row {
        visible: layout.wide
        width: Math.max(0, Math.min(1080, layout.width - 48))
        height: layout.height
        x: (layout.width - width) / 2
        spacing: 24
        BuildPage {
            width: Math.max(0, parent.width - 400 - parent.spacing)
            height: parent.height
            maxWidth: width
            Loader { width: parent.width; active: layout.wide; sourceComponent: introText }
            Loader { width: parent.width; active: layout.wide; sourceComponent: guideCard }
        }
        BuildPage {
            width: 400
            height: parent.height
            maxWidth: 400
            Loader { width: parent.width; active: layout.wide; sourceComponent: formCard }
        }
    }
    BuildPage {
        visible: !layout.wide
        anchors.fill: parent
        maxWidth: 640
        Loader { width: parent.width; active: !layout.wide; sourceComponent: introText }
        Loader { width: parent.width; active: !layout.wide; sourceComponent: guideCard }
        Loader { width: parent.width; active: !layout.wide; sourceComponent: formCard }
    }
}
