#pragma once
// What the build progress screen reads from one build: the planned steps
// with their states, the rows of its files and store results, and its
// event log. The log is a list that only grows with each poll: rows kept
// from one poll to the next are not touched.

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <utility>

#include "store_builds/build_progress_controller.h"
#include "store_builds/store_build_controller.h"
#include "util/record_list_model.h"

namespace tavro {

class AppLocalizations;

namespace storebuild {

enum class StepState { done, current, waiting, failed, skipped };
/// One pair per planned step, in plan order.
QList<std::pair<BuildStep, StepState>> stepStates(const StoreBuild& build);
QString stepStateKey(StepState state);

/// A row of the results: a file of a target, or a store.
struct ResultRow {
  /// The target key, "google" or "apple".
  QString key;
  QString icon;
  QString title;
  QString pill;
  QString tone;
  QString subtitle;
  QString detail;
  /// "download", "console" or "".
  QString button;
  QString consoleUrl;
  bool operator==(const ResultRow&) const = default;
};
QList<ResultRow> resultRows(const AppLocalizations& l10n, const StoreBuild& build, const QDateTime& now);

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

class BuildStepListModel : public RecordListModel<std::pair<storebuild::BuildStep, storebuild::StepState>, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the progress screen")

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  ///< "stepKey": the step's wire key
    StateRole,                   ///< "state": "done", "current", "waiting", "failed", "skipped"
    TitleRole,                   ///< "title"
    BodyRole,                    ///< "body": the explanation, shown under the current step
    StateLabelRole,              ///< "stateLabel": the dot's accessible label
    LastRole,                    ///< "last": no connector below
  };
  Q_ENUM(Role)
  explicit BuildStepListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  /// The plan's steps; a step that stops or starts being the last is told
  /// (the connector under it comes or goes), since the row itself is unchanged.
  void setSteps(QList<std::pair<storebuild::BuildStep, storebuild::StepState>> steps);
  void reword() { rolesReread({TitleRole, BodyRole, StateLabelRole}); }

 protected:
  int keyOf(const std::pair<storebuild::BuildStep, storebuild::StepState>& row) const override { return int(row.first); }
  QVariant roleData(const std::pair<storebuild::BuildStep, storebuild::StepState>& row, int role) const override;
};

class BuildResultListModel : public RecordListModel<storebuild::ResultRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the progress screen")

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  ///< "resultKey": target key, "google" or "apple"
    IconRole,                    ///< "icon": a glyph name
    TitleRole,                   ///< "title"
    PillRole,                    ///< "pill"
    ToneRole,                    ///< "tone"
    SubtitleRole,                ///< "subtitle": empty when none
    DetailRole,                  ///< "detail": the build machine's words, empty when none
    ButtonRole,                  ///< "button": "download", "console" or ""
    ConsoleUrlRole,              ///< "consoleUrl"
  };
  Q_ENUM(Role)
  explicit BuildResultListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  void setRows(QList<storebuild::ResultRow> rows) { assign(std::move(rows)); }

 protected:
  QString keyOf(const storebuild::ResultRow& row) const override { return row.key; }
  QVariant roleData(const storebuild::ResultRow& row, int role) const override;
};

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

class BuildProgressScreenController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller WRITE setController NOTIFY viewChanged)
  Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY viewChanged)
  /// The build followed; the follower is made once both ids and the controller are set.
  Q_PROPERTY(QString buildId READ buildId WRITE setBuildId NOTIFY viewChanged)
  /// The application is not hidden.
  Q_PROPERTY(bool foreground READ foreground WRITE setForeground NOTIFY viewChanged)
  /// This screen's route is on top.
  Q_PROPERTY(bool ticking READ ticking WRITE setTicking NOTIFY viewChanged)
  Q_PROPERTY(QString title READ title NOTIFY viewChanged)
  Q_PROPERTY(QString status READ status NOTIFY viewChanged)
  Q_PROPERTY(bool partial READ partial NOTIFY viewChanged)
  Q_PROPERTY(bool active READ active NOTIFY viewChanged)
  Q_PROPERTY(int progress READ progress NOTIFY viewChanged)
  Q_PROPERTY(QString progressText READ progressText NOTIFY viewChanged)
  Q_PROPERTY(QString headline READ headline NOTIFY viewChanged)
  Q_PROPERTY(QString headlineBody READ headlineBody NOTIFY viewChanged)
  /// "Running for …" or "Took …"; empty without a known duration.
  Q_PROPERTY(QString timeText READ timeText NOTIFY viewChanged)
  Q_PROPERTY(QString pollErrorText READ pollErrorText NOTIFY viewChanged)
  Q_PROPERTY(QString errorCode READ errorCode NOTIFY viewChanged)
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY viewChanged)
  Q_PROPERTY(bool cancelling READ cancelling NOTIFY viewChanged)
  Q_PROPERTY(bool appKnown READ appKnown NOTIFY viewChanged)
  Q_PROPERTY(QString appName READ appName NOTIFY viewChanged)
  Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY viewChanged)
  Q_PROPERTY(QString themeColor READ themeColor NOTIFY viewChanged)
  Q_PROPERTY(QString backgroundColor READ backgroundColor NOTIFY viewChanged)
  Q_PROPERTY(tavro::BuildStepListModel* steps READ steps CONSTANT)
  Q_PROPERTY(tavro::BuildResultListModel* results READ results CONSTANT)
  Q_PROPERTY(tavro::BuildEventListModel* events READ events CONSTANT)
  /// "No entries", "1 entry", "{count} entries".
  Q_PROPERTY(QString logCount READ logCount NOTIFY viewChanged)
  /// Targets whose download link is being fetched.
  Q_PROPERTY(QStringList downloading READ downloading NOTIFY viewChanged)

 public:
  explicit BuildProgressScreenController(QObject* parent = nullptr);
  ~BuildProgressScreenController() override;

  StoreBuildController* controller() const { return controller_; }
  void setController(StoreBuildController* controller);
  QString appId() const { return appId_; }
  void setAppId(const QString& appId);
  QString buildId() const { return buildId_; }
  void setBuildId(const QString& buildId);
  bool foreground() const { return foreground_; }
  void setForeground(bool on);
  bool ticking() const { return ticking_; }
  void setTicking(bool on);

  BuildProgressController* follower() const { return follower_; }
  const storebuild::StoreBuild& build() const;
  QString title() const;
  QString status() const;
  bool partial() const { return build().partial(); }
  bool active() const { return build().active(); }
  int progress() const { return build().progress(); }
  QString progressText() const;
  QString headline() const;
  QString headlineBody() const;
  QString timeText() const;
  QString pollErrorText() const { return follower_ ? follower_->pollErrorText() : QString(); }
  QString errorCode() const { return build().errorCode().value_or(QString()); }
  QString errorMessage() const { return build().errorMessage().value_or(QString()); }
  bool cancelling() const { return follower_ && follower_->cancelling(); }
  bool appKnown() const { return app_.has_value(); }
  QString appName() const { return app_ ? app_->name() : QString(); }
  QString iconUrl() const { return app_ ? app_->iconUrl().value_or(QString()) : QString(); }
  QString themeColor() const { return app_ ? app_->themeColor().value_or(QString()) : QString(); }
  QString backgroundColor() const { return app_ ? app_->backgroundColor().value_or(QString()) : QString(); }
  BuildStepListModel* steps() const { return steps_; }
  BuildResultListModel* results() const { return results_; }
  BuildEventListModel* events() const { return events_; }
  QString logCount() const;
  QStringList downloading() const { return downloading_.values(); }

  Q_INVOKABLE void cancel();
  /// Fetches the target's link and opens it in the browser.
  Q_INVOKABLE void download(const QString& targetKey);
  Q_INVOKABLE void openConsole(const QString& address);
  /// A failure action of the screen ended: a registered identifier is said in the snack bar.
  Q_INVOKABLE void actionFinished(const QString& action, bool succeeded);

 signals:
  void viewChanged();

 private:
  void setUp();
  void syncPolling();
  void reread();
  QCoro::Task<> runDownload(QString targetKey);
  QPointer<StoreBuildController> controller_;
  QString appId_;
  QString buildId_;
  bool foreground_ = true;
  bool ticking_ = true;
  BuildProgressController* follower_ = nullptr;
  std::optional<storebuild::BuildApp> app_;
  storebuild::StoreBuild fallback_;
  BuildStepListModel* steps_;
  BuildResultListModel* results_;
  BuildEventListModel* events_;
  QSet<QString> downloading_;
};

}  // namespace tavro
