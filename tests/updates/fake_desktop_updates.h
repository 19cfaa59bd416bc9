/*
 * Stands in for the desktop updater in tests: the feed set-up, the background check and the
 * install each add a line to one list, in call order, and finish at once.
 */
#pragma once
// A desktop update mechanism that records what it was asked.

#include <QStringList>

#include "updates/desktop_updates.h"

namespace tavro::test {

class FakeDesktopUpdates : public DesktopUpdates {
 public:
  bool isSupported = true;
  /// Set: updateNow fails with this code.
  QString failInstallWith;
  QStringList calls;

  bool supported() const override { return isSupported; }
  QCoro::Task<> init(QString feedUrl, std::optional<QString> linuxManifestUrl = std::nullopt) override {
    (void)linuxManifestUrl;
    calls << QStringLiteral("init ") + feedUrl;
    co_return;
  }
  QCoro::Task<> checkInBackground() override {
    calls << QStringLiteral("checkInBackground");
    co_return;
  }
  QCoro::Task<> updateNow(AppUpdateInfo info) override {
    (void)info;
    // Tests have to look for "checkNow". It is added before the throw, so a failed install is
    // listed too.
    calls << QStringLiteral("checkNow");
    if (!failInstallWith.isEmpty()) throw DesktopUpdateException(failInstallWith, QStringLiteral("not_started"));
    co_return;
  }
  std::optional<double> progress() const override { return std::nullopt; }
};

}  // namespace tavro::test
