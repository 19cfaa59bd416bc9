/*
 * Derives the page's state from the shared conversation list and the guest flag. Changes of
 * either, or of the list's projects, run through refresh(), which refills the cards and announces
 * the body only when something it covers differs from what was last announced. Loading and storing
 * projects is left to the conversation list.
 */
#include "projects/project_list_controller.h"

#include "projects/project_form_controller.h"
#include "projects/project_texts.h"

namespace tavro {

ProjectListController::ProjectListController(QObject* parent)
    : QObject(parent), cards_(new ProjectCardListModel(this)) {}

void ProjectListController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  // Without this the former list would go on triggering refresh() here.
  if (conversations_) disconnect(conversations_, nullptr, this, nullptr);
  conversations_ = conversations;
  if (conversations)
    connect(conversations, &ConversationListController::projectsChanged, this, &ProjectListController::refresh);
  emit conversationsChanged();
  refresh();
}

void ProjectListController::setGuest(bool guest) {
  if (guest_ == guest) return;
  guest_ = guest;
  emit guestChanged();
  refresh();
}

ProjectListController::Body ProjectListController::body() const {
  if (!conversations_) return Body::Progress;
  // Projects already held win over loading and errors, so a reload, even a failed one, leaves the
  // grid up; the other states apply only to an empty list.
  if (conversations_->projects().isEmpty()) {
    if (conversations_->loadingProjects()) return Body::Progress;
    if (conversations_->projectsError()) return Body::Error;
    return Body::Empty;
  }
  return Body::Grid;
}

QString ProjectListController::errorText() const {
  const std::optional<ApiException>& error = conversations_ ? conversations_->projectsError() : std::nullopt;
  return error ? error->message() : QString();
}

int ProjectListController::columnsFor(qreal bodyWidth) const { return projectGridColumns(bodyWidth); }

void ProjectListController::opened() {
  if (conversations_ && !guest_ && !conversations_->loadingProjects()) conversations_->loadProjects();
}

void ProjectListController::reload() {
  if (conversations_) conversations_->loadProjects();
}

QString ProjectListController::adoptCreated(ProjectFormController* form) {
  if (!conversations_ || !form || !form->result()) return {};
  // No explicit refresh here: the cards follow the list's projectsChanged signal.
  conversations_->upsertProject(*form->result());
  return form->result()->id();
}

void ProjectListController::refresh() {
  cards_->assign(conversations_ ? conversations_->projects() : QList<Project>());
  const Body now = body();
  const QString error = errorText();
  // Compared with the last announced values because body, errorText and allowed share one signal
  // and are computed on demand, with no setter to notice a change.
  if (now != shownBody_ || error != shownError_ || allowed() != shownAllowed_) {
    shownBody_ = now;
    shownError_ = error;
    shownAllowed_ = allowed();
    emit bodyChanged();
  }
}

}  // namespace tavro

#include "moc_project_list_controller.cpp"
