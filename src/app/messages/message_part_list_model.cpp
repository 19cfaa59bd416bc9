/*
 * Turns the parts of a reply into rows of a kind and three state flags. rowsOf keeps the order of
 * the shown parts, and setParts passes its result to the base's assign.
 */
#include "messages/message_part_list_model.h"

namespace tavro {

// NotePart is 22, the last Kind. A part added before the note in ReplyPart alone would make it 23
// and stop the build here; two swapped parts would not, so both orders must be kept equal by hand.
static_assert(int(ReplyPart::note) == MessagePartListModel::NotePart, "the kinds follow ReplyPart");

QHash<int, QByteArray> MessagePartListModel::roleNames() const {
  return {{KindRole, "kind"}, {ActiveRole, "active"}, {WarningRole, "warning"}, {RetryRole, "retry"}};
}

QVariant MessagePartListModel::roleData(const MessagePartRow& row, int role) const {
  switch (role) {
    case KindRole: return row.kind;
    case ActiveRole: return row.active;
    case WarningRole: return row.warning;
    case RetryRole: return row.retry;
  }
  return {};
}

QList<MessagePartRow> MessagePartListModel::rowsOf(const ReplyParts& parts) {
  QList<MessagePartRow> rows;
  rows.reserve(parts.shown.size());
  for (const ReplyPart part : parts.shown) {
    MessagePartRow row{.kind = int(part)};
    // Flags that mean nothing for a part stay false.
    switch (part) {
      case ReplyPart::search: row.active = parts.searchActive(); break;
      case ReplyPart::research: row.active = parts.researchActive(); break;
      case ReplyPart::thinking: row.active = parts.thinkingActive(); break;
      case ReplyPart::note:
        row.warning = parts.noteWarning();
        row.retry = parts.noteRetry();
        break;
      default: break;
    }
    rows.append(row);
  }
  return rows;
}

}  // namespace tavro

#include "moc_message_part_list_model.cpp"
