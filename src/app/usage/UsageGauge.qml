import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Usage

// The compact usage meter the sidebar's account panel shows for the session
// window and the week.
UsageMeter {
    id: gauge

    property alias conversations: gaugeState.conversations
    /// "window" or "week".
    property alias period: gaugeState.period
    property alias label: gaugeState.label

    compact: true
    view: gaugeState.view

    UsageGaugeController { id: gaugeState }
}
