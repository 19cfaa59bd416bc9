#include "store_builds/store_build_scope.h"

namespace tavro {

StoreBuildScope::~StoreBuildScope() {
  // The controller is a child: it goes with the scope, silenced first.
  if (controller_) controller_->dispose();
}

void StoreBuildScope::setSession(SessionController* session) {
  if (!session || session_ || controller_) return;
  session_ = session;
  connect(session, &SessionController::statusChanged, this, [this] {
    if (session_ && session_->status() != SessionController::Status::signedIn) emit sessionEnded();
  });
  controller_ = new StoreBuildController(session->api(), StoreBuildController::needsAccount(*session), this);
  controller_->load();
  emit controllerChanged();
}

}  // namespace tavro

#include "moc_store_build_scope.cpp"
