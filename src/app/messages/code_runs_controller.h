#pragma once
// The code runs of a reply (CodeRunsView.qml): one folded line, "Code run"
// or "Running code…" while a run goes on, that opens into each run's code
// and output, each with a copy button for the code.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>

#include "models/chat_message.h"
#include "chat/folded_reply_part_controller.h"
#include "messages/code_run_list_model.h"

namespace tavro {

class CodeRunsController : public FoldedReplyPartController {
  Q_OBJECT
  QML_ELEMENT
  /// A run goes on in the live reply: a ring in the header.
  Q_PROPERTY(bool running READ running NOTIFY headerChanged)
  /// Not running and the last run failed: the code icon in the danger colour.
  Q_PROPERTY(bool lastFailed READ lastFailed NOTIFY headerChanged)
  Q_PROPERTY(QString title READ title NOTIFY headerChanged)
  Q_PROPERTY(tavro::CodeRunListModel* runs READ runs CONSTANT)

 public:
  explicit CodeRunsController(QObject* parent = nullptr);

  bool running() const { return running_; }
  bool lastFailed() const { return lastFailed_; }
  QString title() const { return title_; }
  CodeRunListModel* runs() const { return runs_; }

  /// The run's code onto the clipboard: "Code copied." or the failure's text.
  Q_INVOKABLE void copy(const QString& runId);

 signals:
  void headerChanged();

 private:
  void refresh() override;

  bool running_ = false;
  bool lastFailed_ = false;
  QString title_;
  CodeRunListModel* runs_;
};

}  // namespace tavro
