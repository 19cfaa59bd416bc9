#pragma once
// The rows of a reply's small lists (searches, failed or running tools,
// agents, sources, the memory chip's tiles): texts already in the interface
// language, keyed by a stable key (position, agent index or address), so a
// streamed change updates only its row and a row's view state (an unfolded
// agent) survives.

#include <QtQml/qqmlregistration.h>

#include "util/record_list_model.h"

namespace tavro {

struct ReplyRow {
  QString key;
  /// The main text (a search line, a tool's label or error, an agent's name,
  /// a source's label, a memory tile).
  QString text;
  /// A second text (an agent's status line, a source's domain).
  QString detail;
  /// A source's domain mark: its first letter in upper case, "?" when none.
  QString mark;
  /// The glyph of the row's icon, empty for a spinner.
  QString glyph;
  bool running = false;
  bool error = false;
  /// An agent's result (Markdown) and its files line; empty otherwise.
  QString result;
  QString files;
  /// The row may be unfolded (an agent that is no longer running).
  bool toggleable = false;
  bool operator==(const ReplyRow&) const = default;
};

class ReplyRowListModel : public RecordListModel<ReplyRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the message view controller")

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  ///< "rowKey": the row's key
    TextRole,                    ///< "caption"
    DetailRole,                  ///< "detail"
    MarkRole,                    ///< "mark"
    GlyphRole,                   ///< "glyph": icon name, empty for a spinner
    RunningRole,                 ///< "running"
    ErrorRole,                   ///< "error": drawn in the error colour
    ResultRole,                  ///< "result": an agent's result, Markdown
    FilesRole,                   ///< "files": an agent's files line
    ToggleableRole,              ///< "toggleable": the row unfolds
  };
  Q_ENUM(Role)

  explicit ReplyRowListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  /// Row by row.
  void setRows(QList<ReplyRow> rows) { assign(std::move(rows)); }

 protected:
  QString keyOf(const ReplyRow& row) const override { return row.key; }
  QVariant roleData(const ReplyRow& row, int role) const override;
};

}  // namespace tavro
