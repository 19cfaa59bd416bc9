#pragma once
// The update routes' desktop mechanism over the program's own updater.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <optional>

#include "desktop_updates/desktop_updater.h"
#include "updates/desktop_updates.h"

namespace tavro {

/// The update routes' desktop mechanism, over a DesktopUpdater (the process's by default).
class StaticDesktopUpdates : public DesktopUpdates {
  Q_OBJECT

 public:
  explicit StaticDesktopUpdates(DesktopUpdater* updater = nullptr, QObject* parent = nullptr);
  bool supported() const override;
  QCoro::Task<> init(QString feedUrl, std::optional<QString> linuxManifestUrl = std::nullopt) override;
  QCoro::Task<> checkInBackground() override;
  QCoro::Task<> updateNow(AppUpdateInfo info) override;
  std::optional<double> progress() const override;

 private:
  DesktopUpdater* updater_;
};

}  // namespace tavro
