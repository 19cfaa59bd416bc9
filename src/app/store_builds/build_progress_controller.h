#pragma once
// Follows one build while its progress screen shows: polls the build and its
// log every 4 seconds while the screen is visible and the build is queued or
// running, keeps the last poll's error, and cancels on request. Every fresh
// state of the build goes to the callback (the screen hands it to the
// store-build state's `noteBuild`).

#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "api/api_exception.h"
#include "store_builds/store_build_records.h"
#include "util/clock.h"

namespace tavro {

class ApiClient;

class BuildProgressController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the build progress screen")
  /// The build's status as its wire key.
  Q_PROPERTY(QString status READ statusKey NOTIFY buildChanged)
  /// 0 to 100.
  Q_PROPERTY(int progress READ progress NOTIFY buildChanged)
  /// The build is queued or running.
  Q_PROPERTY(bool active READ active NOTIFY buildChanged)
  /// The explanation of the last failed poll; empty after a successful one.
  Q_PROPERTY(QString pollErrorText READ pollErrorText NOTIFY buildChanged)
  /// A cancel request is on its way.
  Q_PROPERTY(bool cancelling READ cancelling NOTIFY cancellingChanged)

 public:
  static constexpr std::chrono::milliseconds kPollInterval{4000};
  using BuildCallback = std::function<void(const storebuild::StoreBuild&)>;

  /// Nothing is requested until the screen becomes visible.
  BuildProgressController(ApiClient& api, QString buildId, storebuild::StoreBuild initial, BuildCallback onBuild,
                          QObject* parent = nullptr);
  ~BuildProgressController() override;

  const storebuild::StoreBuild& build() const { return build_; }
  const QList<storebuild::BuildEvent>& log() const { return log_; }
  const std::optional<ApiException>& pollError() const { return pollError_; }
  bool cancelling() const { return cancelling_; }
  bool visible() const { return visible_; }
  QString statusKey() const;
  int progress() const { return build_.progress(); }
  bool active() const { return build_.active(); }
  QString pollErrorText() const;

  /// The screen shown or hidden (the app hidden, the route covered): showing
  /// polls at once, hiding stops the timer.
  Q_INVOKABLE void setVisible(bool visible);
  /// One poll; nothing while one is in flight.
  QCoro::Task<> refresh();
  /// Asks the service to cancel; one request at a time; failures reach the caller.
  QCoro::Task<> cancel();
  /// The screen's cancel button: a refusal arrives as `cancelFailed`.
  Q_INVOKABLE void requestCancel();
  Q_INVOKABLE void dispose();

 signals:
  void buildChanged();
  void cancellingChanged();
  /// A refused cancel, explained in the interface language.
  void cancelFailed(const QString& message);
  /// After every change.
  void changed();

 private:
  void notify();
  void schedule();
  bool shouldPoll() const { return visible_ && build_.active(); }
  QCoro::Task<> runCancel();

  ApiClient& api_;
  const QString buildId_;
  const BuildCallback onBuild_;
  storebuild::StoreBuild build_;
  QList<storebuild::BuildEvent> log_;
  std::optional<ApiException> pollError_;
  bool cancelling_ = false;
  bool shownCancelling_ = false;
  bool visible_ = false;
  bool refreshing_ = false;
  bool disposed_ = false;
  std::unique_ptr<Timer> timer_;
};

}  // namespace tavro
