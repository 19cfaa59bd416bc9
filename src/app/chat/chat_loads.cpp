// Usage, the feature switches and the projects of the chat state: loaded
// together at start, usage again after each reply, features again when the
// plan changes, projects once by themselves when the features allow them.
#include "api/account_api.h"
#include "api/project_api.h"
#include "chat/chat_controller.h"
#include "chat/conversation_list_controller.h"
#include "device_actions/device_controller.h"

namespace tavro {

QCoro::Task<> ConversationListController::refreshUsage() {
  QPointer<ConversationListController> self(this);
  try {
    QCoro::Task<Usage> loading = AccountApi(api_).usage();
    Usage usage = co_await std::move(loading);
    if (!self || disposed_) co_return;
    usage_ = std::move(usage);
    sync();
    const QString planKey = usage_->plan().key();
    if (lastPlanKey_ && *lastPlanKey_ != planKey) {
      lastPlanKey_ = planKey;
      QCoro::Task<> reloading = loadFeatures();
      co_await std::move(reloading);
      if (!self || disposed_) co_return;
    }
    lastPlanKey_ = planKey;
    maybeLoadProjects();
  } catch (const ApiException&) {
    // Usage failures stay silent.
  }
}

QCoro::Task<> ConversationListController::loadFeatures() {
  QPointer<ConversationListController> self(this);
  try {
    QCoro::Task<AiFeatures> loading = AccountApi(api_).aiFeatures();
    AiFeatures features = co_await std::move(loading);
    if (!self || disposed_) co_return;
    features_ = std::move(features);
  } catch (const ApiException&) {
    if (!self || disposed_) co_return;
  }
  featuresLoaded_ = true;
  sync();
  emit featuresLoadEnded();
  if (!self || disposed_) co_return;
  maybeLoadProjects();
}

QList<ActiveConnector> ConversationListController::activeConnectors() const {
  if (guest_() || !features_ || !features_->connectors().available()) return {};
  return features_->connectors().active();
}

void ChatController::onFeaturesLoaded() {
  const std::optional<AiFeatures>& features = list_->features();
  if (features) attachments_->setPolicy(AttachmentPolicy::fromFeatures(*features));
  if (device_) device_->setFeatures(features, opened_.guest);
  notify();
}

void ConversationListController::maybeLoadProjects() {
  if (disposed_ || guest_() || projectsLoaded_ || loadingProjects_ || !featuresLoaded_) return;
  if (features_ && !features_->projects()) return;
  loadProjects();
}

QCoro::Task<> ConversationListController::loadProjects() {
  if (guest_()) co_return;
  QPointer<ConversationListController> self(this);
  loadingProjects_ = true;
  projectsError_.reset();
  sync();
  try {
    // An answer that set out before a local create, change or delete may
    // lack it and would undo it: the list is asked for again then.
    bool current = false;
    while (!current) {
      const quint64 asked = projectsRevision_;
      QCoro::Task<QList<Project>> loading = ProjectApi(api_).projects();
      QList<Project> list = co_await std::move(loading);
      if (!self) co_return;
      if (disposed_) break;
      current = asked == projectsRevision_;
      if (current) {
        projects_ = std::move(list);
        projectsLoaded_ = true;
      }
    }
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (!disposed_ && !error.endsSession()) projectsError_ = error;
  }
  loadingProjects_ = false;
  sync();
}

void ConversationListController::upsertProject(const Project& project) {
  bool found = false;
  for (Project& p : projects_)
    if (p.id() == project.id()) {
      p = project;
      found = true;
    }
  if (!found) projects_.prepend(project);
  projectsLoaded_ = true;
  ++projectsRevision_;
  sync();
}

void ConversationListController::removeProject(const QString& id) {
  projects_.removeIf([&](const Project& p) { return p.id() == id; });
  ++projectsRevision_;
  if (projectFilter_ == id) {
    projectFilter_.reset();
    filteredConversations_.reset();
    loadingFiltered_ = false;
  }
  // A record cannot lose its project through a copy: it is made anew.
  for (Conversation& c : conversations_)
    if (c.projectId() == id)
      c = Conversation({.id = c.id(),
                        .title = c.title(),
                        .updatedAt = c.updatedAt(),
                        .starred = c.starred(),
                        .snippet = c.snippet(),
                        .unread = c.unread()});
  sync();
}

}  // namespace tavro
