/*
 * Validates the three typed texts and sends them as a creation or an update, depending on whether
 * a project was set beforehand. The conversation list must be set first, because its API client
 * carries the request. A success stores the result and then signals it, while a refusal ends
 * either under the name field or as a notice, and leaves the form ready for another try.
 */
#include "projects/project_form_controller.h"

#include "api/project_api.h"
#include "l10n/app_localizations.h"
#include "projects/project_texts.h"
#include "util/logging.h"
#include "services/notice_controller.h"

namespace tavro {

ProjectFormController::ProjectFormController(QObject* parent) : QObject(parent) {}

void ProjectFormController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  conversations_ = conversations;
  emit conversationsChanged();
}

void ProjectFormController::setProject(std::optional<Project> project) {
  project_ = std::move(project);
  emit projectChanged();
}

int ProjectFormController::nameCap() const { return kProjectNameCap; }
int ProjectFormController::descriptionCap() const { return kProjectDescriptionCap; }
int ProjectFormController::instructionsCap() const { return kProjectInstructionsCap; }

QString ProjectFormController::capped(const QString& text, int cap) const { return capProjectText(text, cap); }

void ProjectFormController::save(const QString& name, const QString& description, const QString& instructions) {
  saveTask(name, description, instructions);
}

// The texts are taken by value because the coroutine outlives the call to save(), whose references
// may be gone once the request suspends.
QCoro::Task<> ProjectFormController::saveTask(QString name, QString description, QString instructions) {
  // A second click during a request, or after a success, stops here, so one form cannot create the
  // project twice.
  if (saving_ || !conversations_) co_return;
  // Capping comes before trimming, so leading blanks use up part of the cap: with a cap of 5,
  // three blanks and "abcd" would leave "ab".
  const QString trimmedName = capProjectText(name, kProjectNameCap).trimmed();
  if (trimmedName.isEmpty()) {
    setNameError(AppLocalizations::of().projectNameRequired());
    co_return;
  }
  const QString trimmedDescription = capProjectText(description, kProjectDescriptionCap).trimmed();
  const QString trimmedInstructions = capProjectText(instructions, kProjectInstructionsCap).trimmed();
  QPointer<ProjectFormController> self(this);
  setSaving(true);
  setNameError(std::nullopt);
  try {
    Project answered;
    ProjectApi api(conversations_->api());
    if (project_) {
      QCoro::Task<Project> updating =
          api.updateProject(project_->id(), ProjectUpdate{.description = trimmedDescription,
                                                          .instructions = trimmedInstructions,
                                                          .name = trimmedName});
      answered = co_await std::move(updating);
    } else {
      QCoro::Task<Project> creating = api.createProject(trimmedDescription, trimmedInstructions, trimmedName);
      answered = co_await std::move(creating);
    }
    // The form may have been closed and destroyed during the request; from here on members are
    // touched only if it still exists.
    if (!self) co_return;
    // An edit answered without a project keeps the typed values on the edited one.
    if (project_ && answered.id().isEmpty())
      answered = project_->copyWith(
          {.description = trimmedDescription, .instructions = trimmedInstructions, .name = trimmedName});
    // Stored before the signal, since listeners read result() in their handlers.
    result_ = answered;
    NoticeController::instance()->inform(AppLocalizations::of().projectSaved());
    emit saved();
  } catch (const ApiException& error) {
    if (!self) co_return;
    qCDebug(lcChat) << "Enregistrement du projet refusé :" << error.statusCode();
    setSaving(false);
    // An answer without an error for the name clears the field, and the empty nameError_ then
    // selects the notice below.
    setNameError(error.fieldError(QStringLiteral("name")));
    // A refusal of the name shows under its field only.
    if (!nameError_)
      NoticeController::instance()->reportRefusal(
          error, [](const ApiException& refused) { return AppLocalizations::of().saveFailed(refused.message()); });
  }
}

void ProjectFormController::setSaving(bool saving) {
  if (saving_ == saving) return;
  saving_ = saving;
  emit savingChanged();
}

void ProjectFormController::setNameError(std::optional<QString> error) {
  if (nameError_ == error) return;
  nameError_ = std::move(error);
  emit nameErrorChanged();
}

}  // namespace tavro

#include "moc_project_form_controller.cpp"
