#pragma once
// The code runs of a reply (CodeRunsView.qml): one folded line, "Code run"
// or "Running code…" while a run goes on, that opens into each run's code
// and output, each with a copy button for the code.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>

#include "models/chat_message.h"
#include "chat/folded_reply_part_controller.h"
#include "util/record_list_model.h"

namespace tavro {

/// One run as its detail shows it.
struct CodeRunRow {
  QString id;
  /// The run's title, else its language.
  QString heading;
  QString code;
  /// The message is live and the run runs: "Running code…" takes the output's place.
  bool running = false;
  /// The run ended in an error: the label and output in the danger colour.
  bool failed = false;
  /// "Output" or "Error".
  QString outputLabel;
  /// The output without trailing white space; empty shows "No output".
  QString output;
  bool operator==(const CodeRunRow&) const = default;
};

class CodeRunListModel : public RecordListModel<CodeRunRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the code runs controller")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "runId"
    HeadingRole,                ///< "heading"
    CodeRole,                   ///< "code"
    RunningRole,                ///< "running"
    FailedRole,                 ///< "failed"
    OutputLabelRole,            ///< "outputLabel"
    OutputRole,                 ///< "output"
  };
  Q_ENUM(Role)

  explicit CodeRunListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const CodeRunRow& row) const override { return row.id; }
  QVariant roleData(const CodeRunRow& row, int role) const override;
};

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
