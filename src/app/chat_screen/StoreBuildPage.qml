import QtQuick
import Tavro.ChatScreen
import Tavro.Core
import Tavro.StoreBuilds

// The store-build page of a sidebar page. Only SidebarPages loads this
// file, by address: naming the entry anywhere else would load the store
// builds' module with the file that names it.
StoreBuildEntry {
    required property SidebarPages host

    session: host.session
    onClosed: host.back()
}
