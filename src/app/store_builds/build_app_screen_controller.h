#pragma once
// The page of one registered app: its identity lines, whether a build may
// start, the newer-creation notice, the active build's banner, the readiness
// checklist with its subtitle, and the build history as rows. Everything is
// read from the hub's controller and re-read on each of its changes.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "store_builds/build_history_list_model.h"
#include "store_builds/checklist_list_model.h"
#include "store_builds/store_build_controller.h"

namespace tavro {

class AppLocalizations;

namespace storebuild {
/// The message id a build of this screen sends: the screen's when set and not the app's own.
std::optional<QString> messageIdToBuild(const QString& screenMessageId, const BuildApp& app);
/// The checklist card's subtitle.
QString checklistSubtitle(const AppLocalizations& l10n, const std::optional<QList<ChecklistItem>>& checklist);
}  // namespace storebuild

class BuildAppScreenController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller WRITE setController NOTIFY viewChanged)
  Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY viewChanged)
  /// The creation message the screen was opened for ("" when none).
  Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY viewChanged)
  /// The controller still knows the app.
  Q_PROPERTY(bool known READ known NOTIFY viewChanged)
  Q_PROPERTY(QString name READ name NOTIFY viewChanged)
  Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY viewChanged)
  Q_PROPERTY(QString themeColor READ themeColor NOTIFY viewChanged)
  Q_PROPERTY(QString backgroundColor READ backgroundColor NOTIFY viewChanged)
  Q_PROPERTY(QString stack READ stack NOTIFY viewChanged)
  /// "Version {version} · next build no. {number}".
  Q_PROPERTY(QString versionText READ versionText NOTIFY viewChanged)
  Q_PROPERTY(QString androidPackage READ androidPackage NOTIFY viewChanged)
  Q_PROPERTY(QString iosBundleId READ iosBundleId NOTIFY viewChanged)
  Q_PROPERTY(bool hasKeystore READ hasKeystore NOTIFY viewChanged)
  /// Off while the last build is queued or running; on at zero builds left.
  Q_PROPERTY(bool buildEnabled READ buildEnabled NOTIFY viewChanged)
  Q_PROPERTY(QString quotaText READ quotaText NOTIFY viewChanged)
  /// The message id a build sends ("" for none); the notice shows when set.
  Q_PROPERTY(QString messageIdToBuild READ messageIdToBuildText NOTIFY viewChanged)
  /// The last build while queued or running.
  Q_PROPERTY(QString activeBuildId READ activeBuildId NOTIFY viewChanged)
  Q_PROPERTY(QString activeStatusText READ activeStatusText NOTIFY viewChanged)
  Q_PROPERTY(QString activeStepText READ activeStepText NOTIFY viewChanged)
  Q_PROPERTY(bool hasChecklist READ hasChecklist NOTIFY viewChanged)
  Q_PROPERTY(QString checklistSubtitle READ checklistSubtitleText NOTIFY viewChanged)
  Q_PROPERTY(tavro::ChecklistListModel* checklist READ checklistModel CONSTANT)
  Q_PROPERTY(bool checking READ checking NOTIFY viewChanged)
  /// The last check's refusal, shown only while no checklist was loaded.
  Q_PROPERTY(QString checkErrorText READ checkErrorText NOTIFY viewChanged)
  Q_PROPERTY(tavro::BuildHistoryListModel* history READ historyModel CONSTANT)
  /// No history yet and it is loading.
  Q_PROPERTY(bool historyLoading READ historyLoading NOTIFY viewChanged)

 public:
  explicit BuildAppScreenController(QObject* parent = nullptr);

  StoreBuildController* controller() const { return controller_; }
  void setController(StoreBuildController* controller);
  QString appId() const { return appId_; }
  void setAppId(const QString& appId);
  QString messageId() const { return messageId_; }
  void setMessageId(const QString& messageId);

  bool known() const { return app_.has_value(); }
  QString name() const { return app_ ? app_->name() : QString(); }
  QString iconUrl() const { return app_ ? app_->iconUrl().value_or(QString()) : QString(); }
  QString themeColor() const { return app_ ? app_->themeColor().value_or(QString()) : QString(); }
  QString backgroundColor() const { return app_ ? app_->backgroundColor().value_or(QString()) : QString(); }
  QString stack() const { return app_ ? app_->stack().value_or(QString()) : QString(); }
  QString versionText() const;
  QString androidPackage() const { return app_ ? app_->androidPackage().value_or(QString()) : QString(); }
  QString iosBundleId() const { return app_ ? app_->iosBundleId().value_or(QString()) : QString(); }
  bool hasKeystore() const { return app_ && app_->keystore().has_value(); }
  bool buildEnabled() const { return app_ && !(app_->lastBuild() && app_->lastBuild()->active()); }
  QString quotaText() const;
  QString messageIdToBuildText() const;
  QString activeBuildId() const;
  QString activeStatusText() const;
  QString activeStepText() const;
  bool hasChecklist() const;
  QString checklistSubtitleText() const;
  ChecklistListModel* checklistModel() const { return checklist_; }
  bool checking() const { return controller_ && controller_->checking(appId_); }
  QString checkErrorText() const;
  BuildHistoryListModel* historyModel() const { return history_; }
  bool historyLoading() const;

  /// History load (not awaited) and a check: on opening and on a pull.
  Q_INVOKABLE void open();
  Q_INVOKABLE void check();
  /// Deletes the app: `deleted` on success, else `snack` with the reason.
  Q_INVOKABLE void deleteApp();
  Q_INVOKABLE void downloadKey();

 signals:
  void viewChanged();
  void deleted();
  void snack(const QString& message);

 private:
  void reread();
  QCoro::Task<> runCheck();
  QCoro::Task<> runDelete();
  QPointer<StoreBuildController> controller_;
  QString appId_;
  QString messageId_;
  std::optional<storebuild::BuildApp> app_;
  ChecklistListModel* checklist_;
  BuildHistoryListModel* history_;
  std::optional<QList<storebuild::ChecklistItem>> shownChecklist_;
};

}  // namespace tavro
