#pragma once
// The folder activity of a reply (WorkspaceActivityView.qml): while a
// folder-tool call runs, the header words the latest running one; then it
// sums the calls up ("· 3 steps"); opened, it lists every call.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>

#include "models/chat_message.h"
#include "chat/folded_reply_part_controller.h"
#include "chat/reply_row_list_model.h"

namespace tavro {

class WorkspaceActivityController : public FoldedReplyPartController {
  Q_OBJECT
  QML_ELEMENT
  /// A call is running: the header shows a ring and that call's wording.
  Q_PROPERTY(bool running READ running NOTIFY headerChanged)
  /// The header's text.
  Q_PROPERTY(QString header READ header NOTIFY headerChanged)
  /// One row per call: `caption`, `glyph`, `running`, `error` (failed).
  Q_PROPERTY(tavro::ReplyRowListModel* rows READ rows CONSTANT)

 public:
  explicit WorkspaceActivityController(QObject* parent = nullptr);

  bool running() const { return running_; }
  QString header() const { return header_; }
  ReplyRowListModel* rows() const { return rows_; }


 signals:
  void headerChanged();

 private:
  void refresh() override;

  bool running_ = false;
  QString header_;
  ReplyRowListModel* rows_;
};

}  // namespace tavro
