#pragma once
// The last step before a build: which files to make, whether to send them
// on to Google Play and TestFlight, the month's quota, and the start. The
// publish switches keep the person's choice while they cannot apply, so
// ticking the needed file again brings them back as they were.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "store_builds/store_build_controller.h"

namespace tavro {

class AppLocalizations;

namespace storebuild {
bool targetAvailable(const BuildApp& app, BuildTarget target);
/// The ticked targets in the fixed order .aab, .apk, .ipa.
QList<BuildTarget> orderedTargets(const QList<BuildTarget>& ticked);
/// The month's builds are used up: a limit of at least 1 reached.
bool quotaUsedUp(const BuildQuota& quota);
/// "• title" per missing or failed check, one per line; empty when none.
QString blockingLines(const AppLocalizations& l10n, const QList<ChecklistItem>& checklist);
}  // namespace storebuild

class BuildRunSheetController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller WRITE setController NOTIFY viewChanged)
  Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY viewChanged)
  /// The creation message to build from ("" for none).
  Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY viewChanged)
  /// The build "Build again" repeats ("" for none); read once, with the first choices.
  Q_PROPERTY(QString previousBuildId READ previousBuildId WRITE setPreviousBuildId NOTIFY viewChanged)
  Q_PROPERTY(bool known READ known NOTIFY viewChanged)
  Q_PROPERTY(QString appName READ appName NOTIFY viewChanged)
  Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY viewChanged)
  Q_PROPERTY(QString themeColor READ themeColor NOTIFY viewChanged)
  Q_PROPERTY(QString backgroundColor READ backgroundColor NOTIFY viewChanged)
  Q_PROPERTY(QString title READ title NOTIFY viewChanged)
  Q_PROPERTY(QString versionText READ versionText NOTIFY viewChanged)
  /// By target key: {offered, available, ticked, title, subtitle}.
  Q_PROPERTY(QVariantMap targets READ targets NOTIFY viewChanged)
  Q_PROPERTY(bool showPublish READ showPublish NOTIFY viewChanged)
  /// {offered, on, enabled, title, subtitle} of each store.
  Q_PROPERTY(QVariantMap google READ google NOTIFY viewChanged)
  Q_PROPERTY(QVariantMap apple READ apple NOTIFY viewChanged)
  Q_PROPERTY(QString quotaText READ quotaText NOTIFY viewChanged)
  Q_PROPERTY(bool quotaDanger READ quotaDanger NOTIFY viewChanged)
  Q_PROPERTY(bool noTarget READ noTarget NOTIFY viewChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY viewChanged)
  Q_PROPERTY(bool startEnabled READ startEnabled NOTIFY viewChanged)
  /// After a refusal with blocking checks: their lines.
  Q_PROPERTY(QString blockedLines READ blockedLines NOTIFY viewChanged)
  /// After another refusal: its code and message for the failure card.
  Q_PROPERTY(bool failed READ failed NOTIFY viewChanged)
  Q_PROPERTY(QString errorCode READ errorCode NOTIFY viewChanged)
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY viewChanged)

 public:
  explicit BuildRunSheetController(QObject* parent = nullptr);

  StoreBuildController* controller() const { return controller_; }
  void setController(StoreBuildController* controller);
  QString appId() const { return appId_; }
  void setAppId(const QString& appId);
  QString messageId() const { return messageId_; }
  void setMessageId(const QString& messageId);
  /// The build to repeat; set before the first choices are made.
  void setPrevious(std::optional<storebuild::StoreBuild> previous);
  /// The build to repeat, by id, from the controller's records; set before the controller and app id.
  QString previousBuildId() const { return previousBuildId_; }
  void setPreviousBuildId(const QString& buildId);

  bool known() const { return app_.has_value(); }
  QString appName() const { return app_ ? app_->name() : QString(); }
  QString iconUrl() const { return app_ ? app_->iconUrl().value_or(QString()) : QString(); }
  QString themeColor() const { return app_ ? app_->themeColor().value_or(QString()) : QString(); }
  QString backgroundColor() const { return app_ ? app_->backgroundColor().value_or(QString()) : QString(); }
  QString title() const;
  QString versionText() const;
  QVariantMap targets() const;
  bool showPublish() const { return app_ && (app_->android() || app_->ios()); }
  QVariantMap google() const;
  QVariantMap apple() const;
  QString quotaText() const;
  bool quotaDanger() const;
  bool noTarget() const { return ticked_.isEmpty(); }
  bool busy() const { return busy_; }
  bool startEnabled() const { return !busy_ && !ticked_.isEmpty() && !quotaDanger(); }
  QString blockedLines() const { return blocked_; }
  bool failed() const { return error_.has_value() && blocked_.isEmpty(); }
  QString errorCode() const;
  QString errorMessage() const;

  bool canGoogle() const;
  bool canApple() const;
  QList<storebuild::BuildTarget> ticked() const { return storebuild::orderedTargets(ticked_); }

  Q_INVOKABLE void toggleTarget(const QString& key);
  Q_INVOKABLE void toggleGoogle();
  Q_INVOKABLE void toggleApple();
  Q_INVOKABLE void start();

 signals:
  void viewChanged();
  /// The build started: the sheet closes with it.
  void started(const QString& buildId);

 private:
  void reread();
  void initialise();
  QCoro::Task<> runStart();
  QPointer<StoreBuildController> controller_;
  QString appId_;
  QString messageId_;
  std::optional<storebuild::BuildApp> app_;
  std::optional<storebuild::StoreBuild> previous_;
  QString previousBuildId_;
  QList<storebuild::BuildTarget> ticked_;
  bool publishGoogle_ = false;
  bool publishApple_ = false;
  bool busy_ = false;
  bool initialised_ = false;
  std::optional<ApiException> error_;
  QString blocked_;
};

}  // namespace tavro
