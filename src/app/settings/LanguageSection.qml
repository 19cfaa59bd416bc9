import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// The language page: the language options in a card. A choice switches the
// interface at once and is sent to the account.
ColumnLayout {
    id: page
    objectName: "section-langue"

    property Item host
    spacing: 12

    SettingsCard {
        padding: 6
        LanguageOptions {
            Layout.fillWidth: true
            session: page.host ? page.host.session : null
        }
    }
}
