/*
 * Feeds a message record, set directly or taken from a followed row, to the subclass's `refresh`,
 * which a language change also runs.
 */
#include "chat/folded_reply_part_controller.h"

#include "l10n/l10n.h"

namespace tavro {

FoldedReplyPartController::FoldedReplyPartController(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, [this] { refresh(); });
}

void FoldedReplyPartController::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  emit rowChanged();
  if (MessageRow* now = follower_.row()) setRecord(now->message());
}

void FoldedReplyPartController::setRecord(const ChatMessage& message) {
  if (message == message_) return;
  message_ = message;
  // Slots connected directly to `messageChanged` run before `refresh`, so what it derives still
  // describes the previous message there.
  emit messageChanged();
  refresh();
}

void FoldedReplyPartController::setExpanded(bool on) {
  if (on == expanded_) return;
  expanded_ = on;
  emit expandedChanged();
}

}  // namespace tavro

#include "moc_folded_reply_part_controller.cpp"
