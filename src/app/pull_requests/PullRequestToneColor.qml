import QtQuick
import Tavro.Core
import Tavro.PullRequests

// The palette colour of a PullRequestTone.
QtObject {
    property int tone: PullRequestTone.Muted
    readonly property color color: {
        switch (tone) {
        case PullRequestTone.Success: return Theme.success
        case PullRequestTone.Danger: return Theme.danger
        case PullRequestTone.Warning: return Theme.warm
        case PullRequestTone.Accent: return Theme.accent
        }
        return Theme.inkMuted
    }
}
