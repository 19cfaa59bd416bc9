#pragma once
// The folder activity of a reply (WorkspaceActivityView.qml): while a
// folder-tool call runs, the header words the latest running one; then it
// sums the calls up ("· 3 steps"); opened, it lists every call.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>

#include "models/chat_message.h"
#include "state/reply_row_list_model.h"

namespace tavro {

class WorkspaceActivityController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The message record (a ChatMessage).
  Q_PROPERTY(QVariant message READ messageValue WRITE setMessage NOTIFY messageChanged)
  /// The list of calls shows.
  Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
  /// A call is running: the header shows a ring and that call's wording.
  Q_PROPERTY(bool running READ running NOTIFY headerChanged)
  /// The header's text.
  Q_PROPERTY(QString header READ header NOTIFY headerChanged)
  /// One row per call: `caption`, `glyph`, `running`, `error` (failed).
  Q_PROPERTY(tavro::ReplyRowListModel* rows READ rows CONSTANT)

 public:
  explicit WorkspaceActivityController(QObject* parent = nullptr);

  QVariant messageValue() const { return QVariant::fromValue(message_); }
  void setMessage(const QVariant& value);
  void setRecord(const ChatMessage& message);
  bool expanded() const { return expanded_; }
  void setExpanded(bool on);
  bool running() const { return running_; }
  QString header() const { return header_; }
  ReplyRowListModel* rows() const { return rows_; }

  Q_INVOKABLE void toggle() { setExpanded(!expanded_); }

 signals:
  void messageChanged();
  void expandedChanged();
  void headerChanged();

 private:
  void refresh();

  ChatMessage message_;
  bool expanded_ = false;
  bool running_ = false;
  QString header_;
  ReplyRowListModel* rows_;
};

}  // namespace tavro
