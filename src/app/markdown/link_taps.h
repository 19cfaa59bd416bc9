#pragma once
// Taps on links in painted text: a press on a link and its release on the
// same link make a tap; the pointer shows a hand over links.

#include <QString>
#include <optional>

class QMouseEvent;
class QQuickItem;

namespace tavro {

class LinkTaps {
 public:
  /// Takes the press when it is on a link, else lets it through to the items below.
  void press(QMouseEvent* event, std::optional<QString> link);
  /// The tapped target when the release is on the link pressed.
  std::optional<QString> release(const std::optional<QString>& link);
  /// The hand over a link, the usual pointer elsewhere.
  static void hover(QQuickItem* item, bool onLink);

 private:
  std::optional<QString> pressed_;
};

}  // namespace tavro
