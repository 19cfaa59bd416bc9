#pragma once
// The store's in-app update service of this build. Only a store build for
// Android has the service; everywhere else every call fails with
// "unavailable", so that the route falls back to the store's pages.

#include "updates/play_updates.h"

namespace tavro {

class InAppPlayUpdates : public PlayUpdates {
 public:
  QCoro::Task<PlayUpdateState> updateState() override;
  QCoro::Task<PlayResult> startImmediateUpdate() override;
  QCoro::Task<PlayResult> startFlexibleUpdate() override;
  QCoro::Task<> completeFlexibleUpdate() override;
};

}  // namespace tavro
