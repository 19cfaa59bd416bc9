/*
 * Turns whatever the hidden input holds into at most six digits, and derives from that one string
 * the active cell and the completion report.
 */
#include "auth/code_input_controller.h"

#include <algorithm>

namespace tavro {

CodeInputController::CodeInputController(QObject* parent) : QObject(parent) {}

void CodeInputController::setText(const QString& text) {
  QString kept;
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') kept.append(c);
  kept.truncate(kLength);
  const bool changed = kept != text_;
  text_ = kept;
  if (text_.size() < kLength) lastReported_.clear();
  // When text_ is "123" and "123a" arrives, nothing kept changes, yet the signal makes the field
  // drop the letter.
  if (changed || kept != text) emit textChanged();
  if (!changed || text_.size() != kLength || text_ == lastReported_ || !enabled_) return;
  lastReported_ = text_;
  emit completed(text_);
}

void CodeInputController::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  emit enabledChanged();
}

int CodeInputController::activeIndex() const { return std::min<int>(int(text_.size()), kLength - 1); }

QSizeF CodeInputController::cellSize(qreal availableWidth) {
  // 360 wide gives (360 - 48) / 6 = 52, and a height of 61.36.
  const qreal width = std::clamp((availableWidth - 48) / 6, 36.0, 58.0);
  return {width, std::clamp(width * 1.18, 48.0, 64.0)};
}

}  // namespace tavro

#include "moc_code_input_controller.cpp"
