/*
 * Answers each call for an in-app update with the same "unavailable" exception.
 */
#include "updates/in_app_play_updates.h"

namespace tavro {

namespace {

PlayUpdateException playServiceAbsent() {
  return PlayUpdateException(QStringLiteral("unavailable"), QStringLiteral("no in-app update service in this build"));
}

}  // namespace

QCoro::Task<PlayUpdateState> InAppPlayUpdates::updateState() {
  throw playServiceAbsent();
  // Not reached, but a co_return makes this a coroutine, so the exception arrives at the caller's
  // co_await rather than at the call.
  co_return PlayUpdateState{};
}

QCoro::Task<PlayResult> InAppPlayUpdates::startImmediateUpdate() {
  throw playServiceAbsent();
  co_return PlayResult::failed;
}

QCoro::Task<PlayResult> InAppPlayUpdates::startFlexibleUpdate() {
  throw playServiceAbsent();
  co_return PlayResult::failed;
}

QCoro::Task<> InAppPlayUpdates::completeFlexibleUpdate() {
  throw playServiceAbsent();
  co_return;
}

}  // namespace tavro
