#include "chat/folded_reply_part_controller.h"

#include "l10n/l10n.h"

namespace tavro {

FoldedReplyPartController::FoldedReplyPartController(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, [this] { refresh(); });
}

void FoldedReplyPartController::setRow(MessageRow* row) {
  if (row == row_) return;
  if (row_) disconnect(row_, nullptr, this, nullptr);
  row_ = row;
  if (row_) connect(row_, &MessageRow::messageChanged, this, [this] { setRecord(row_->message()); });
  emit rowChanged();
  if (row_) setRecord(row_->message());
}

void FoldedReplyPartController::setRecord(const ChatMessage& message) {
  if (message == message_) return;
  message_ = message;
  emit messageChanged();
  refresh();
}

void FoldedReplyPartController::setExpanded(bool on) {
  if (on == expanded_) return;
  expanded_ = on;
  emit expandedChanged();
}

}  // namespace tavro
