#pragma once
// The build progress screen of one build: follows it while the screen is
// shown, and lays out its planned steps with their states, the rows of its
// files and store results, and its event log.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "store_builds/build_event_list_model.h"
#include "store_builds/build_progress_controller.h"
#include "store_builds/build_result_list_model.h"
#include "store_builds/build_step_list_model.h"
#include "store_builds/store_build_controller.h"

namespace tavro {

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
