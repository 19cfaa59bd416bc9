#pragma once
// The desktop update mechanism where none applies: checks do nothing and an
// install fails with `DesktopUpdateUnsupported`.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

#include "updates/app_version_check.h"
#include "updates/desktop_updates.h"

namespace tavro {

/// The default: no mechanism.
class UnsupportedDesktopUpdates : public DesktopUpdates {
  Q_OBJECT
 public:
  using DesktopUpdates::DesktopUpdates;
  bool supported() const override { return false; }
  QCoro::Task<> init(QString feedUrl, std::optional<QString> linuxManifestUrl = std::nullopt) override;
  QCoro::Task<> checkInBackground() override;
  QCoro::Task<> updateNow(AppUpdateInfo info) override;
  std::optional<double> progress() const override { return std::nullopt; }
};

}  // namespace tavro
