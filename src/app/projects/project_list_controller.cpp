#include "projects/project_list_controller.h"

#include "projects/project_form_controller.h"
#include "projects/project_texts.h"

namespace tavro {

ProjectListController::ProjectListController(QObject* parent)
    : QObject(parent), cards_(new ProjectCardListModel(this)) {}

void ProjectListController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  if (chat_) disconnect(chat_, nullptr, this, nullptr);
  chat_ = chat;
  if (chat) connect(chat, &ChatController::changed, this, &ProjectListController::refresh);
  emit chatChanged();
  refresh();
}

ProjectListController::Body ProjectListController::body() const {
  if (!chat_) return Body::Progress;
  if (chat_->projects().isEmpty()) {
    if (chat_->loadingProjects()) return Body::Progress;
    if (chat_->projectsError()) return Body::Error;
    return Body::Empty;
  }
  return Body::Grid;
}

QString ProjectListController::errorText() const {
  return chat_ && chat_->projectsError() ? chat_->projectsError()->message() : QString();
}

int ProjectListController::columnsFor(qreal bodyWidth) const { return projectGridColumns(bodyWidth); }

void ProjectListController::opened() {
  if (chat_ && !chat_->isGuest() && !chat_->loadingProjects()) chat_->loadProjects();
}

void ProjectListController::reload() {
  if (chat_) chat_->loadProjects();
}

QString ProjectListController::adoptCreated(ProjectFormController* form) {
  if (!chat_ || !form || !form->result()) return {};
  chat_->upsertProject(*form->result());
  return form->result()->id();
}

void ProjectListController::refresh() {
  cards_->assign(chat_ ? chat_->projects() : QList<Project>());
  const Body now = body();
  const QString error = errorText();
  if (now != shownBody_ || error != shownError_ || allowed() != shownAllowed_) {
    shownBody_ = now;
    shownError_ = error;
    shownAllowed_ = allowed();
    emit bodyChanged();
  }
}

}  // namespace tavro
