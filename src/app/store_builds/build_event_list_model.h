#pragma once
// One build's event log as the progress screen shows it. The log is a list
// that only grows with each poll: rows kept from one poll to the next are
// not touched. `LogLine` is this list's own row value: it stays with it.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QString>

#include "store_builds/store_build_records.h"
#include "util/record_list_model.h"

namespace tavro {

namespace storebuild {

/// A log line as shown.
struct LogLine {
  qsizetype index = 0;
  QString time;
  QString message;
  QString level;
  bool runner = false;
  /// The line runs right to left: the service's lines in a right-to-left
  /// language; a build machine's output never.
  bool rightToLeft = false;
  bool operator==(const LogLine&) const = default;
};

}  // namespace storebuild

class BuildEventListModel : public RecordListModel<storebuild::LogLine, qsizetype> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the progress screen")

 public:
  enum Role {
    TimeRole = Qt::UserRole + 1,  ///< "time": empty without one
    MessageRole,                  ///< "message": as shown (bounded, controls visible)
    LevelRole,                    ///< "level": "info", "warning" or "error"
    RunnerRole,                   ///< "runner": written by a build machine
    RightToLeftRole,              ///< "rightToLeft": the line's direction
  };
  Q_ENUM(Role)
  explicit BuildEventListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  /// A poll's whole log: the rows it keeps stay untouched, new ones are
  /// appended; a log that is not a continuation starts over. Rows touched.
  qsizetype follow(const QList<storebuild::BuildEvent>& events, const QString& localeName);

 protected:
  qsizetype keyOf(const storebuild::LogLine& line) const override { return line.index; }
  QVariant roleData(const storebuild::LogLine& line, int role) const override;

 private:
  QList<storebuild::BuildEvent> shown_;
};

}  // namespace tavro
