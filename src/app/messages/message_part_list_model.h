#pragma once
// A reply's parts as its view draws them: one row per part present, in the
// fixed order of `ReplyPart`, keyed by the part's kind. A streamed change
// inserts a part where it belongs when it appears and changes the row of a
// part whose state changed; the rows of the other parts are left alone.

#include <QtQml/qqmlregistration.h>

#include "messages/reply_parts.h"
#include "util/record_list_model.h"

namespace tavro {

struct MessagePartRow {
  /// A `MessagePartListModel::Kind`.
  int kind = 0;
  /// Still going on: the last search query, the research before the prose, the thinking.
  bool active = false;
  /// The note is drawn as a warning.
  bool warning = false;
  /// The note offers "Try again".
  bool retry = false;
  bool operator==(const MessagePartRow&) const = default;
};

class MessagePartListModel : public RecordListModel<MessagePartRow, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the message view controller")

 public:
  /// The kinds of part, in the order they stand (that of `ReplyPart`); named
  /// apart from the QML types that draw them.
  enum Kind {
    AutomationLabelPart,
    ResearchPart,
    SearchPart,
    WorkspaceActivityPart,
    ThinkingPart,
    BuildThinkingPart,
    ThinkingDotsPart,
    CodeRunsPart,
    ToolsPart,
    AgentsPart,
    ImagesPart,
    VideosPart,
    DocumentsPart,
    ProsePart,
    BuildStatusPart,
    CreationCardPart,
    ChangesPart,
    DeviceActionsPart,
    AutomationCardsPart,
    ConnectorActionsPart,
    SourcesPart,
    MemoryPart,
    NotePart,
  };
  Q_ENUM(Kind)

  enum Role {
    KindRole = Qt::UserRole + 1,  ///< "kind": the part's Kind (the row's key)
    ActiveRole,                   ///< "active": the part is still going on
    WarningRole,                  ///< "warning": a note drawn as a warning
    RetryRole,                    ///< "retry": a note that offers "Try again"
  };
  Q_ENUM(Role)

  explicit MessagePartListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  /// Brings the rows to these parts, row by row.
  void setParts(const ReplyParts& parts) { assign(rowsOf(parts)); }
  static QList<MessagePartRow> rowsOf(const ReplyParts& parts);

 protected:
  int keyOf(const MessagePartRow& row) const override { return row.kind; }
  QVariant roleData(const MessagePartRow& row, int role) const override;
};

}  // namespace tavro
