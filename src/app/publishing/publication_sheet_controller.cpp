/*
 * Keeps a sheet about one published creation in step with the chat state and runs the actions on
 * its site. Changes of source, key or message rows lead to follow(), which looks the creation up
 * again, takes its publication into shown_ and signals the readers. Republish, unpublish, rename
 * and download share a pattern: the public method checks and raises a busy flag, then a coroutine
 * gets copies of what it needs, waits, and checks that the sheet still exists before touching the
 * flag again. Renaming needs startRename() first, which creates the name controller that
 * saveName() reads and endRename() drops.
 */
#include "publishing/publication_sheet_controller.h"

#include "api/api_exception.h"
#include "chat/creation_texts.h"
#include "chat/message_list_model.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "models/site_names.h"
#include "publishing/creation_archive.h"
#include "publishing/publish_status.h"
#include "publishing/publishing_state.h"
#include "chat/publications_controller.h"
#include "services/notice_controller.h"
#include "publishing/site_name_controller.h"
#include "util/clipboard.h"
#include "util/file_export.h"

namespace tavro {

namespace {

// Turns a publish call into a task without a result, the form handed to reportFailure here; an
// exception still passes through the co_await.
QCoro::Task<> discardResult(QCoro::Task<Publication> call) { co_await std::move(call); }

}  // namespace

PublicationSheetController::PublicationSheetController(QObject* parent) : QObject(parent) {
  // The getters build their texts on each read, so a new language only needs the signals sent
  // again.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] {
      emit headerChanged();
      emit publicationChanged();
      emit oldAddressChanged();
    });
}

PublicationSheetController::~PublicationSheetController() {
  if (names_) names_->dispose();
}

void PublicationSheetController::setPublications(PublicationsController* publications) {
  if (publications == publications_) return;
  // Without this a replaced source would go on calling follow().
  if (publications_) disconnect(publications_, nullptr, this, nullptr);
  publications_ = publications;
  if (publications_) {
    // The sheet shows one creation of the open conversation and its site.
    connect(publications_, &PublicationsController::publicationChanged, this, &PublicationSheetController::follow);
    connect(publications_, &PublicationsController::hostingPartnerChanged, this,
            &PublicationSheetController::partnerChanged);
    // Opening asks for the hosting partner once more when it is not known yet.
    if (!publications_->hostingPartner()) {
      QPointer<PublicationSheetController> self(this);
      // The lambda captures nothing and takes self as a parameter: parameters live in the
      // coroutine's frame, while captures would die with the temporary lambda during the wait.
      [](QPointer<PublicationSheetController> self, QCoro::Task<std::optional<HostingPartner>> loading)
          -> QCoro::Task<> {
        co_await std::move(loading);
        if (self) emit self->partnerChanged();
      }(self, publications_->loadHostingPartner());
    }
  }
  emit sourceChanged();
  follow();
}

void PublicationSheetController::setMessages(MessageListModel* messages) {
  if (messages == messages_) return;
  if (messages_) disconnect(messages_, nullptr, this, nullptr);
  messages_ = messages;
  if (messages_) {
    // Rows can arrive, change or leave after the sheet opened, and the creation can become
    // findable, different or gone with them.
    MessageListModel* rows = messages_;
    connect(rows, &MessageListModel::conversationKeyChanged, this, &PublicationSheetController::follow);
    connect(rows, &QAbstractItemModel::dataChanged, this, &PublicationSheetController::follow);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &PublicationSheetController::follow);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &PublicationSheetController::follow);
    connect(rows, &QAbstractItemModel::modelReset, this, &PublicationSheetController::follow);
  }
  emit sourceChanged();
  follow();
}

void PublicationSheetController::setMessageKey(const QString& key) {
  if (key == messageKey_) return;
  messageKey_ = key;
  emit sourceChanged();
  follow();
}

void PublicationSheetController::setCelebrate(bool celebrate) {
  if (celebrate == celebrate_) return;
  celebrate_ = celebrate;
  emit headerChanged();
}

void PublicationSheetController::setUpdated(bool updated) {
  if (updated == updated_) return;
  updated_ = updated;
  emit headerChanged();
}

std::optional<Creation> PublicationSheetController::creation() const {
  // Looked up anew on each call instead of being stored. A value also proves that publications_ is
  // set, which follow() relies on.
  return publications_ && messages_ ? creationByKey(*messages_, messageKey_) : std::nullopt;
}

// The chat state's publication, else the last one shown (kept while an
// unpublish runs, until the sheet closes).
void PublicationSheetController::follow() {
  const std::optional<Creation> viewed = creation();
  std::optional<Publication> now = viewed ? publications_->publicationFor(*viewed) : std::nullopt;
  if (now && now != shown_) shown_ = std::move(now);
  // Sent even when shown_ stayed the same, since the creation's title and version come from the
  // message rows.
  emit publicationChanged();
  emit headerChanged();
}

QString PublicationSheetController::title() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  const std::optional<Creation> viewed = creation();
  const bool app = viewed && viewed->kind() == CreationKind::app;
  if (updated_) return app ? l10n.publishUpdatedAppTitle() : l10n.publishUpdatedSiteTitle();
  return app ? l10n.publishSuccessAppTitle() : l10n.publishSuccessSiteTitle();
}

QString PublicationSheetController::creationTitle() const {
  const std::optional<Creation> viewed = creation();
  return viewed ? tavro::creationTitle(AppLocalizations::of(), *viewed) : QString();
}

bool PublicationSheetController::outdated() const {
  const std::optional<Creation> viewed = creation();
  return shown_ && viewed && publishStatus(shown_, *viewed) == PublishStatus::outdated;
}

QString PublicationSheetController::versionText() const {
  if (!shown_) return QString();
  std::optional<qint64> version = shown_->version();
  // A publication without its own version borrows the creation's, unless it is outdated: the
  // creation's number would then not describe the live site. With version 3 on the creation, an
  // up-to-date site shows 3 and an outdated one nothing.
  if (!version && !outdated())
    if (const std::optional<Creation> viewed = creation()) version = viewed->version();
  return version ? AppLocalizations::of().workspaceVersion(*version) : QString();
}

QString PublicationSheetController::unpublishBody() const {
  return AppLocalizations::of().publishUnpublishBody(displayUrl());
}

QString PublicationSheetController::downloadMessageId() const {
  // The message the publication names goes first, so the archive follows what was published rather
  // than a later creation; an empty id counts as none.
  if (shown_ && shown_->messageId() && !shown_->messageId()->isEmpty()) return *shown_->messageId();
  const std::optional<Creation> viewed = creation();
  return viewed && viewed->messageId() ? *viewed->messageId() : QString();
}

QString PublicationSheetController::oldAddressNote() const {
  return oldAddress_ ? AppLocalizations::of().publishNameOldGone(*oldAddress_) : QString();
}

QString PublicationSheetController::partnerName() const {
  const PublicationsController* sites = publications_;
  return sites && sites->hostingPartner() ? sites->hostingPartner()->name() : QString();
}

void PublicationSheetController::copy() {
  if (!shown_) return;
  if (!copyToClipboard(shown_->url())) {
    NoticeController::instance()->inform(AppLocalizations::of().copyFailed());
    return;
  }
  setCopied(true);
  if (!copyTimer_) copyTimer_ = makeTimer();
  QPointer<PublicationSheetController> self(this);
  copyTimer_->start(std::chrono::seconds(2), false, [self] {
    if (self) self->setCopied(false);
  });
}

void PublicationSheetController::setCopied(bool copied) {
  if (copied == copied_) return;
  copied_ = copied;
  emit copiedChanged();
}

void PublicationSheetController::open() {
  if (shown_) (void)openAddress(shown_->url());
}

void PublicationSheetController::openPartner() {
  const PublicationsController* sites = publications_;
  if (sites && sites->hostingPartner()) (void)openAddress(sites->hostingPartner()->url());
}

// Speaks up only when the opening failed and the sheet still exists; the address is taken by value
// to outlast the caller.
QCoro::Task<> PublicationSheetController::openAddress(QString address) {
  QPointer<PublicationSheetController> self(this);
  QCoro::Task<bool> opening = openSiteAddress(std::move(address));
  const bool opened = co_await std::move(opening);
  if (!opened && self) NoticeController::instance()->inform(AppLocalizations::of().publishOpenFailed());
}

// The flag is one of the four busy members; they share one signal, sent only on a real change.
void PublicationSheetController::setBusy(bool& flag, bool value) {
  if (flag == value) return;
  flag = value;
  emit busyChanged();
}

void PublicationSheetController::republish() {
  const std::optional<Creation> viewed = creation();
  if (!publications_ || !viewed || !viewed->messageId() || republishing_) return;
  // Raised before the coroutine starts, so a second click meets the guard above.
  setBusy(republishing_, true);
  (void)runRepublish(*viewed->messageId());
}

QCoro::Task<> PublicationSheetController::runRepublish(QString messageId) {
  QPointer<PublicationSheetController> self(this);
  // A QCoro task runs at once up to its first wait, so the check of publications_ in republish()
  // still holds here.
  QCoro::Task<Publication> publishing = publications_->publish(std::move(messageId));
  QCoro::Task<> published = discardResult(std::move(publishing));
  QCoro::Task<bool> reporting = NoticeController::instance()->reportFailure(
      std::move(published), this,
      [](const ApiException& error) { return publishErrorText(AppLocalizations::of(), error); });
  const bool done = co_await std::move(reporting);
  if (!self) co_return;
  self->setBusy(self->republishing_, false);
  if (done) {
    // Set directly, not through the setters, so one signal covers all three. It must go out even
    // when both flags were already on, because sealGeneration_ still grew, say from 1 to 2.
    self->updated_ = true;
    self->celebrate_ = true;
    ++self->sealGeneration_;
    emit self->headerChanged();
  }
}

void PublicationSheetController::unpublish() {
  if (!publications_ || !shown_ || unpublishing_) return;
  setBusy(unpublishing_, true);
  (void)runUnpublish(*shown_);
}

// Works on a copy of the publication, as follow() may replace shown_ during the wait.
QCoro::Task<> PublicationSheetController::runUnpublish(Publication publication) {
  QPointer<PublicationSheetController> self(this);
  NoticeController* notices = NoticeController::instance();
  QCoro::Task<> removing = publications_->unpublish(std::move(publication));
  QCoro::Task<bool> reporting = notices->reportFailure(std::move(removing), this, [](const ApiException& error) {
    return AppLocalizations::of().publishUnpublishFailed(error.message());
  });
  const bool removed = co_await std::move(reporting);
  if (!self) co_return;
  if (removed) {
    // On success unpublishing_ stays raised, so no second unpublish can start while the sheet
    // closes. The close request comes last because it may end the sheet.
    notices->inform(AppLocalizations::of().publishUnpublished());
    emit self->closeRequested();
    co_return;
  }
  self->setBusy(self->unpublishing_, false);
}

void PublicationSheetController::download(QQuickItem* anchor) {
  const QString messageId = downloadMessageId();
  if (!publications_ || messageId.isEmpty() || downloading_) return;
  setBusy(downloading_, true);
  (void)runDownload(messageId, creationTitle(), originOf(anchor));
}

// The title and the anchor's place were read before the start, so it does not matter if the button
// goes away during the download.
QCoro::Task<> PublicationSheetController::runDownload(QString messageId, QString title,
                                                      std::optional<QRectF> origin) {
  QPointer<PublicationSheetController> self(this);
  QCoro::Task<> saving =
      saveCreationArchive(&publications_->api(), std::move(messageId), std::move(title), origin,
                          this);
  co_await std::move(saving);
  if (!self) co_return;
  self->setBusy(self->downloading_, false);
}

void PublicationSheetController::startRename() {
  if (!publications_ || !shown_ || names_) return;
  renameError_.clear();
  // The slug and the sites pointer are copied into the check, which can be called after this
  // method returned; the QPointer shows when the sites are gone.
  const QString slug = shown_->slug();
  QPointer<PublicationsController> sites = publications_;
  auto check = [sites, slug](QString name) -> QCoro::Task<SiteNameCheck> {
    if (!sites) throw ApiException(0);
    return sites->checkSiteName(std::move(name), slug);
  };
  names_ = new SiteNameController(check, shown_->subdomain(), false, shown_->subdomain(), this);
  emit renameChanged();
}

void PublicationSheetController::saveName() {
  if (!names_ || !shown_ || saving_ || !names_->canSubmit()) return;
  setBusy(saving_, true);
  renameError_.clear();
  emit renameChanged();
  (void)runRename(*shown_, normalizeSiteName(names_->text()));
}

QCoro::Task<> PublicationSheetController::runRename(Publication publication, QString name) {
  QPointer<PublicationSheetController> self(this);
  // Filled only when the rename succeeds. The pointer handed over below stays valid because this
  // local lives in the frame of this coroutine, which waits for the inner one to end.
  std::optional<Publication> renamed;
  QCoro::Task<> renaming = [](QPointer<PublicationsController> sites, Publication publication, QString name,
                              std::optional<Publication>* out) -> QCoro::Task<> {
    QCoro::Task<Publication> call = sites->rename(std::move(publication), std::move(name));
    *out = co_await std::move(call);
  }(publications_, publication, std::move(name), &renamed);
  // A refusal belongs to the rename form: under the field, else on its error line.
  QCoro::Task<bool> reporting =
      reportFailure(std::move(renaming), this, [self](const ApiError& error, const ApiException& refused) {
        // The name field takes the refusal if the form is still open and can show it. Otherwise
        // renameError_ does, with separate words for 429, HTTP's status for too many requests.
        if (self->names_ && self->names_->showRefusal(refused)) return;
        const AppLocalizations& l10n = AppLocalizations::of();
        self->renameError_ = error.status() == 429 ? l10n.publishTooMany() : l10n.publishRenameFailed(error.message());
        emit self->renameChanged();
      });
  co_await std::move(reporting);
  if (!self) co_return;
  self->setBusy(self->saving_, false);
  if (renamed) {
    // The publication here is the copy from before the rename; if the url came back unchanged, no
    // old address is announced.
    if (renamed->url() != publication.url()) {
      self->oldAddress_ = publication.displayUrl();
      emit self->oldAddressChanged();
    }
    // The clipboard may still hold the former address, so the copied mark goes.
    self->setCopied(false);
    self->endRename();
  }
}

void PublicationSheetController::endRename() {
  if (!names_) return;
  // The field may still draw this frame; the controller goes after it.
  names_->dispose();
  // Cleared before the signal so that readers find no name controller; a null here also lets
  // startRename() open the form again.
  names_ = nullptr;
  renameError_.clear();
  emit renameChanged();
}

}  // namespace tavro

#include "moc_publication_sheet_controller.cpp"
