#include "projects/project_list_controller.h"

#include "projects/project_form_controller.h"
#include "projects/project_texts.h"

namespace tavro {

ProjectListController::ProjectListController(QObject* parent)
    : QObject(parent), cards_(new ProjectCardListModel(this)) {}

void ProjectListController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  if (chat_) {
    disconnect(chat_, nullptr, this, nullptr);
    disconnect(chat_->conversations(), nullptr, this, nullptr);
  }
  chat_ = chat;
  if (chat) {
    connect(chat->conversations(), &ConversationListController::projectsChanged, this, &ProjectListController::refresh);
    connect(chat, &ChatController::guestChanged, this, &ProjectListController::refresh);
  }
  emit chatChanged();
  refresh();
}

ProjectListController::Body ProjectListController::body() const {
  if (!chat_) return Body::Progress;
  if (chat_->conversations()->projects().isEmpty()) {
    if (chat_->conversations()->loadingProjects()) return Body::Progress;
    if (chat_->conversations()->projectsError()) return Body::Error;
    return Body::Empty;
  }
  return Body::Grid;
}

QString ProjectListController::errorText() const {
  const std::optional<ApiException>& error = chat_ ? chat_->conversations()->projectsError() : std::nullopt;
  return error ? error->message() : QString();
}

int ProjectListController::columnsFor(qreal bodyWidth) const { return projectGridColumns(bodyWidth); }

void ProjectListController::opened() {
  if (chat_ && !chat_->isGuest() && !chat_->conversations()->loadingProjects()) chat_->conversations()->loadProjects();
}

void ProjectListController::reload() {
  if (chat_) chat_->conversations()->loadProjects();
}

QString ProjectListController::adoptCreated(ProjectFormController* form) {
  if (!chat_ || !form || !form->result()) return {};
  chat_->conversations()->upsertProject(*form->result());
  return form->result()->id();
}

void ProjectListController::refresh() {
  cards_->assign(chat_ ? chat_->conversations()->projects() : QList<Project>());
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
