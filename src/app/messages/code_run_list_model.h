#pragma once
// The code runs of a reply, one row each with its code and output, keyed by
// the run's id.

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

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

}  // namespace tavro
