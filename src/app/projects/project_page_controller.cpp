/*
 * Runs one project's page: it holds the record, its files and its conversations, and feeds two row
 * models from them. A chat and a project id must be set before start(), which fixes both, prepares
 * the uploads and then loads the detail and the organization side by side. Answers enter the state
 * through the adopt methods, which update the models and emit the change signals. Coroutines keep
 * a guarded pointer to the page and check it after each wait, since the page can close while a
 * request runs.
 */
#include "projects/project_page_controller.h"

#include "api/conversation_api.h"
#include "api/project_api.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "attachments/attachment_policy.h"
#include "projects/project_form_controller.h"
#include "projects/project_texts.h"
#include "services/account_labels.h"
#include "util/logging.h"
#include "services/notice_controller.h"

namespace tavro {

ProjectPageController::ProjectPageController(QObject* parent)
    : QObject(parent),
      filesModel_(new KnowledgeFileListModel(this)),
      conversationsModel_(new ProjectConversationListModel(this)) {
  // shareDetail is a localized text notified by sharingChanged, so a language switch emits that
  // signal to have it read again.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, &ProjectPageController::sharingChanged);
}

ProjectPageController::~ProjectPageController() {
  // Running uploads are aborted and unfinished media sessions abandoned;
  // files that finished are already in the project.
  if (uploads_) uploads_->dispose();
}

void ProjectPageController::setChat(ChatController* chat) {
  // Once started, loads and uploads rely on this chat's API client, so a later change is ignored.
  if (chat_ == chat || started_) return;
  chat_ = chat;
  if (chat && !uploads_) {
    uploads_ = new ComposerAttachments(chat->conversations()->api(), this);
    connect(uploads_, &ComposerAttachments::changed, this, &ProjectPageController::onUploads);
  }
  emit chatChanged();
}

void ProjectPageController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

void ProjectPageController::setProjectId(const QString& id) {
  // The same id is ignored too, so a full record given through setProject() is not replaced by one
  // that holds nothing but its id.
  if (started_ || id == project_.id()) return;
  setProject(Project({.id = id}));
}

void ProjectPageController::setProject(const Project& project) {
  if (started_) return;
  project_ = project;
  adoptFiles(project.files());
  emit projectChanged();
}

int ProjectPageController::fileSlots() const { return projectFileSlots(maxFiles_, files_.size()); }

QString ProjectPageController::shareDetail() const {
  return organization_ ? AppLocalizations::of().projectShareDetail(organization_->name()) : QString();
}

bool ProjectPageController::noFiles() const { return files_.isEmpty() && (!uploads_ || uploads_->isEmpty()); }

ProjectPageController::Conversations ProjectPageController::conversationsState() const {
  // An unset list means nothing has loaded yet, unlike a loaded list with no entries. A list that
  // did load is shown even when an error is stored beside it.
  if (!conversations_) return conversationsError_ ? Conversations::Error : Conversations::Progress;
  return conversations_->isEmpty() ? Conversations::Empty : Conversations::List;
}

QString ProjectPageController::conversationsErrorText() const {
  return conversationsError_ ? conversationsError_->message() : QString();
}

void ProjectPageController::start() { startTask(); }

QCoro::Task<> ProjectPageController::startTask() {
  // A call made too early returns before started_ is set, so start() can be called again once the
  // chat and the id are there.
  if (started_ || !chat_ || project_.id().isEmpty()) co_return;
  started_ = true;
  // Opened by id alone: the chat state's record, when it has one.
  if (project_.name().isEmpty())
    if (std::optional<Project> known = chat_->conversations()->projectById(project_.id())) {
      adoptProject(*known);
      adoptFiles(known->files());
    }
  const std::optional<AiFeatures>& features = chat_->conversations()->features();
  // The service's limit applies when the features are known; otherwise 30, the same value the
  // member starts with.
  maxFiles_ = features ? int(features->limits().projectMaxFiles()) : 30;
  const AttachmentPolicy base = features ? AttachmentPolicy::fromFeatures(*features) : AttachmentPolicy();
  // The files must be adopted before this, because the free places are computed from files_.
  uploads_->setPolicy(base.copyWith(fileSlots(), false));
  QPointer<ProjectPageController> self(this);
  // The entry is a by-value parameter, so its bytes and name live in the coroutine frame for the
  // whole upload. Captures belong to the closure object instead, and none is read after the await.
  uploads_->setUploader([self, api = &chat_->conversations()->api()](
                            PendingAttachment entry, ProgressCallback onProgress,
                            QPointer<AbortTrigger> abortTrigger) -> QCoro::Task<Attachment> {
    const QString id = self ? self->project_.id() : QString();
    QCoro::Task<Attachment> adding = ProjectApi(*api).addProjectFile(
        id, abortTrigger, entry.bytes, entry.mime, entry.name, std::move(onProgress));
    Attachment stored = co_await std::move(adding);
    co_return stored;
  });
  // A QCoro task starts running when it is called, so both requests are under way before the first
  // await, and the total wait is that of the slower one.
  QCoro::Task<> loading = load();
  QCoro::Task<> organization = loadOrganization();
  co_await std::move(loading);
  co_await std::move(organization);
}

void ProjectPageController::refresh() {
  if (!started_ || refreshing_) return;
  // The lambda captures nothing and takes the page as a parameter: a parameter is copied into the
  // coroutine frame, while captures would vanish with this temporary lambda at the first
  // suspension.
  [](QPointer<ProjectPageController> self) -> QCoro::Task<> {
    self->refreshing_ = true;
    emit self->refreshingChanged();
    QCoro::Task<> loading = self->load();
    co_await std::move(loading);
    // load() handles API refusals itself, so the flag is reset after those too, unless the page is
    // gone.
    if (!self) co_return;
    self->refreshing_ = false;
    emit self->refreshingChanged();
  }(this);
}

void ProjectPageController::retryConversations() { loadConversations(); }

QCoro::Task<> ProjectPageController::load() {
  QPointer<ProjectPageController> self(this);
  const QString id = project_.id();
  // C++ forbids co_await inside a catch handler, so the handler only sets this flag and the
  // fallback requests run after the try block.
  bool fallBack = false;
  try {
    QCoro::Task<ProjectDetail> asking = ProjectApi(chat_->conversations()->api()).project(id);
    const ProjectDetail detail = co_await std::move(asking);
    if (!self) co_return;
    if (!detail.project().id().isEmpty()) adoptProject(detail.project());
    // A missing list differs from an empty one: an empty list is adopted as the answer, a missing
    // one is requested separately below.
    if (detail.files()) adoptFiles(*detail.files());
    if (detail.conversations()) adoptConversations(*detail.conversations(), std::nullopt);
    syncFileQuota();
    // Optionals let both missing lists be requested before either is awaited. Each loader catches
    // its own API errors, so a refusal there does not set off the fallback below.
    std::optional<QCoro::Task<>> files;
    std::optional<QCoro::Task<>> conversations;
    if (!detail.files()) files.emplace(loadFiles());
    if (!detail.conversations()) conversations.emplace(loadConversations());
    if (files) co_await std::move(*files);
    if (conversations) co_await std::move(*conversations);
  } catch (const ApiException& error) {
    if (!self || error.endsSession()) co_return;
    qCDebug(lcChat) << "Détail du projet refusé :" << error.statusCode();
    // Refused to this person: no fallback requests, the error in place of the list.
    if (error.statusCode() == 403) {
      // Dropping the list along with storing the error puts conversationsState() on Error, even if
      // conversations were on screen before.
      adoptConversations(std::nullopt, error);
      co_return;
    }
    fallBack = true;
  }
  if (!fallBack) co_return;
  QCoro::Task<> files = loadFiles();
  QCoro::Task<> conversations = loadConversations();
  co_await std::move(files);
  co_await std::move(conversations);
}

QCoro::Task<> ProjectPageController::loadFiles() {
  QPointer<ProjectPageController> self(this);
  try {
    QCoro::Task<QList<Attachment>> asking = ProjectApi(chat_->conversations()->api()).projectFiles(project_.id());
    QList<Attachment> list = co_await std::move(asking);
    if (!self) co_return;
    adoptFiles(std::move(list));
    // Must follow adoptFiles(), since the quota is computed from the new file count.
    syncFileQuota();
  } catch (const ApiException& error) {
    // The files on screen stay.
    qCDebug(lcChat) << "Fichiers du projet refusés :" << error.statusCode();
  }
}

QCoro::Task<> ProjectPageController::loadConversations() {
  QPointer<ProjectPageController> self(this);
  try {
    QCoro::Task<QList<Conversation>> asking =
        ConversationApi(chat_->conversations()->api()).conversations(project_.id());
    QList<Conversation> list = co_await std::move(asking);
    if (!self) co_return;
    adoptConversations(std::move(list), std::nullopt);
  } catch (const ApiException& error) {
    if (!self || error.endsSession()) co_return;
    // The present list is passed back in: after a failed refresh, three loaded conversations stay
    // on screen, while a failed first load has no list and shows the error.
    adoptConversations(conversations_, error);
  }
}

QCoro::Task<> ProjectPageController::loadOrganization() {
  if (!project_.owned()) co_return;
  // An owner outside an organization plan still gets the request when the project is already
  // shared, so the sharing panel can appear for it.
  if (!currentPlan(session_, chat_ ? chat_->conversations()->usage() : std::nullopt).isOrganization() && !project_.sharedWithOrganization()) co_return;
  QPointer<ProjectPageController> self(this);
  try {
    QCoro::Task<OrganizationState> asking = OrganizationApi(chat_->conversations()->api()).organization();
    const OrganizationState state = co_await std::move(asking);
    if (!self) co_return;
    organization_ = state.organization();
    emit sharingChanged();
  } catch (const ApiException& error) {
    // The sharing panel stays hidden.
    qCDebug(lcChat) << "Organisation refusée :" << error.statusCode();
  }
}

void ProjectPageController::adoptProject(const Project& project) {
  // sharingShown() depends on ownership, which the new record may change, so it is compared before
  // and after the assignment.
  const bool sharingWas = sharingShown();
  project_ = project;
  emit projectChanged();
  if (sharingWas != sharingShown()) emit sharingChanged();
}

void ProjectPageController::adoptFiles(QList<Attachment> files) {
  files_ = std::move(files);
  filesModel_->assign(files_);
  // filesChanged only notifies noFiles, so it is emitted when that value flips; the rows
  // themselves change through the model.
  if (noFiles() != shownNoFiles_) {
    shownNoFiles_ = noFiles();
    emit filesChanged();
  }
}

void ProjectPageController::adoptConversations(std::optional<QList<Conversation>> list,
                                               std::optional<ApiException> error) {
  conversations_ = std::move(list);
  conversationsError_ = std::move(error);
  conversationsModel_->assign(conversations_.value_or(QList<Conversation>()));
  emit conversationsChanged();
}

void ProjectPageController::syncFileQuota() {
  if (uploads_) uploads_->setPolicy(uploads_->policy().copyWith(fileSlots()));
}

void ProjectPageController::writeBack() {
  // files_ is merged in because adoptFiles() does not touch project_, whose own file list can be
  // behind.
  if (chat_) chat_->conversations()->upsertProject(project_.copyWith({.files = files_}));
}

void ProjectPageController::inform(const QString& message) const { NoticeController::instance()->inform(message); }

void ProjectPageController::startConversation() {
  if (!chat_) return;
  // The draft is opened first, then the pages above are asked to close, and the composer gets the
  // focus last.
  chat_->opener()->newConversation(project_.id());
  emit backToChatRequested();
  chat_->requestComposerFocus();
}

void ProjectPageController::openConversation(const QString& id) {
  if (!chat_) return;
  chat_->opener()->openConversation(id);
  emit backToChatRequested();
}

void ProjectPageController::beginEdit(ProjectFormController* form) const {
  if (!form) return;
  // The form saves through this page's conversation list; without it, its save would return at
  // once.
  form->setConversations(chat_ ? chat_->conversations() : nullptr);
  form->setProject(project_);
}

void ProjectPageController::adoptEdited(ProjectFormController* form) {
  if (!form || !form->result()) return;
  const Project& edited = *form->result();
  // An edit answer without files is taken as not listing them, so a page with three files keeps
  // all three. project_ carries them too, as it is what goes into the chat state below.
  adoptProject(edited.files().isEmpty() ? edited.copyWith({.files = files_}) : edited);
  if (!edited.files().isEmpty()) adoptFiles(edited.files());
  syncFileQuota();
  if (chat_) chat_->conversations()->upsertProject(project_);
}

void ProjectPageController::deleteConfirmed() { deleteProject(); }

QCoro::Task<> ProjectPageController::deleteProject() {
  if (!chat_) co_return;
  QPointer<ProjectPageController> self(this);
  // Copied before the request, so the project removed from the chat state afterwards is the one
  // whose deletion was asked for.
  const QString id = project_.id();
  try {
    QCoro::Task<> deleting = ProjectApi(chat_->conversations()->api()).deleteProject(id);
    co_await std::move(deleting);
    if (!self) co_return;
    // Checked again because the chat is a guarded pointer and may have been destroyed during the
    // wait.
    if (chat_) chat_->opener()->removeProject(id);
    inform(AppLocalizations::of().projectDeleted());
    emit projectDeleted();
  } catch (const ApiException& error) {
    if (!self) co_return;
    NoticeController::instance()->reportRefusal(
        error, [](const ApiException& refused) { return AppLocalizations::of().deleteFailed(refused.message()); });
  }
}

}  // namespace tavro

#include "moc_project_page_controller.cpp"
