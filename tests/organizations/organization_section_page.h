#pragma once
// The organization section as the settings window shows it, in a scrolling
// column of its width, with the snack bar its failures go to.

namespace tavro::test {

inline constexpr const char* kOrganizationSectionPage = R"(
  Item {
    id: host
    property SessionController session: root.session
    property ChatController chat: null
    signal accountRequested()
  }
  Flickable {
    anchors.fill: parent
    contentHeight: column.implicitHeight + 48
    Column {
      id: column
      x: 24
      y: 24
      width: Math.min(640, root.width - 48)
      OrganizationSection { host: host; width: column.width }
    }
  }
  SnackBar {}
)";

}  // namespace tavro::test
