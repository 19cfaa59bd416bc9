/*
 * Pairs a mouse press with its release by comparing link targets, so two links with equal targets
 * count as the same one.
 */
#include "markdown/link_taps.h"

#include <QCursor>
#include <QMouseEvent>
#include <QQuickItem>
#include <utility>

namespace tavro {

void LinkTaps::press(QMouseEvent* event, std::optional<QString> link) {
  pressed_ = std::move(link);
  if (pressed_) {
    event->accept();
  } else {
    event->ignore();
  }
}

std::optional<QString> LinkTaps::release(const std::optional<QString>& link) {
  // Any release uses up the press, so a second one yields nothing.
  const std::optional<QString> pressed = std::exchange(pressed_, std::nullopt);
  if (pressed && link == pressed) return link;
  return std::nullopt;
}

void LinkTaps::hover(QQuickItem* item, bool onLink) {
  if (onLink) {
    item->setCursor(Qt::PointingHandCursor);
  } else {
    item->unsetCursor();
  }
}

}  // namespace tavro
