/*
 * Keeps one workspace in step with the creation of a reply that may still be streaming. follow()
 * looks the creation up in the chat rows and hands it to show(), which sends the first one through
 * firstPass() to choose the tab and later finished ones to load(). load() builds the preview
 * document or, for stacks the browser cannot preview, only adjusts the tab. The flags
 * followWriter_ and switchWhenDone_ let the view move by itself until the person chooses a file or
 * tab. Answers about the browser arrive asynchronously and settle readiness_, which together with
 * the document decides whether the page shows.
 */
#include "creation/creation_preview_controller.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "models/build_history.h"
#include "platform/browser_readiness.h"
#include "platform/preview_document.h"
#include "chat/chat_controller.h"

namespace tavro {

CreationPreviewController::CreationPreviewController(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, &CreationPreviewController::creationChanged);
  connect(&tracker_, &MessageRowTracker::changed, this, &CreationPreviewController::follow);
}

void CreationPreviewController::componentComplete() {
  // QML sets chat, key and file in no order this class can rely on, so follow() does nothing until
  // all are in place; this call makes up for the passes skipped.
  building_ = false;
  follow();
}

void CreationPreviewController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  if (chat_) {
    // Dropping every connection from the old chat to this object keeps it from driving the view
    // after the change. The tracker is moved to the new rows separately below.
    disconnect(chat_, nullptr, this, nullptr);
    disconnect(chat_->messages(), nullptr, this, nullptr);
    disconnect(chat_->conversations(), nullptr, this, nullptr);
  }
  chat_ = chat;
  // The open conversation, the guest flag, the features and the reply's end
  // decide what the view offers.
  if (chat) {
    connect(chat, &ChatController::currentIdChanged, this, &CreationPreviewController::follow);
    connect(chat, &ChatController::guestChanged, this, &CreationPreviewController::follow);
    connect(chat, &ChatController::replyInProgressChanged, this, &CreationPreviewController::follow);
    connect(chat->conversations(), &ConversationListController::featuresChanged, this,
            &CreationPreviewController::follow);
  }
  emit chatChanged();
  tracker_.follow(chat_ ? chat_->messages() : nullptr, messageKey_);
  follow();
}

void CreationPreviewController::setMessageKey(const QString& key) {
  if (messageKey_ == key) return;
  messageKey_ = key;
  // Another reply's creation: the view starts over.
  if (firstPassDone_) {
    // firstPassDone_ and creation_ are cleared together, since the rest of the class relies on a
    // finished first pass meaning that a creation is held. The tab needs no reset: the next first
    // pass assigns it.
    creation_.reset();
    selected_.reset();
    followWriter_ = switchWhenDone_ = true;
    firstPassDone_ = false;
    document_.clear();
    emit creationChanged();
    emit selectionChanged();
    emit documentChanged();
  }
  emit messageKeyChanged();
  tracker_.follow(chat_ ? chat_->messages() : nullptr, messageKey_);
  follow();
}

// Setting the path opens nothing by itself: it waits for the first pass or for a changed
// fileRequest.
void CreationPreviewController::setFileToOpen(const QString& path) {
  if (fileToOpen_ == path) return;
  fileToOpen_ = path;
  emit fileRequestChanged();
}

// Only the change of the number matters, not its value. The path must be set before it, or the
// previous file opens again.
void CreationPreviewController::setFileRequest(int request) {
  if (fileRequest_ == request) return;
  fileRequest_ = request;
  emit fileRequestChanged();
  // Before the first pass nothing is opened here, because firstPass() opens the requested file
  // itself.
  if (firstPassDone_ && !fileToOpen_.isEmpty()) openFile(fileToOpen_);
}

void CreationPreviewController::follow() {
  if (building_ || !chat_ || messageKey_.isEmpty()) return;
  // The last creation seen is kept when the chat state no longer holds one.
  const BuildHistory history = buildHistory(tracker_.upToRow());
  // The pointer leads into the local history; show() takes its argument by value, so the creation
  // is copied before the history goes away.
  if (const Creation* found = history.creationFor(messageKey_)) show(*found);
  // The open conversation, the guest flag or the features may have changed.
  else emit creationChanged();
}

void CreationPreviewController::setCreation(const Creation& creation) { show(creation); }

void CreationPreviewController::show(std::optional<Creation> next) {
  if (!next) return;
  if (!firstPassDone_) {
    creation_ = std::move(next);
    emit creationChanged();
    emit selectionChanged();
    firstPass();
    return;
  }
  // The rows can report a change that leaves this creation equal; stopping here spares the page a
  // needless reload.
  if (creation_ && *creation_ == *next) return;
  const std::optional<Creation> previous = std::exchange(creation_, std::move(next));
  emit creationChanged();
  emit selectionChanged();
  // The shown tab depends on whether this creation has a preview, so it can change even while the
  // stored tab stays the same.
  emit tabChanged();
  if (creation_->live()) return;
  // Both versions are finished and would give the same preview, so the page keeps its state
  // instead of loading again.
  if (previous && !previous->live() && previous->previewSource() == creation_->previewSource()) return;
  // The tab moves only at the step from live to finished, and only if the person chose nothing
  // meanwhile. A finished creation replaced by another finished one passes false: its document is
  // renewed under the current tab.
  load(previous && previous->live() && switchWhenDone_);
}

void CreationPreviewController::firstPass() {
  firstPassDone_ = true;
  tab_ = hasPreviewTab() ? Tab::Preview : Tab::Code;
  // Opening the file selects the Code tab and clears switchWhenDone_. load() then gets false, so
  // the document is prepared without pulling the view back to the preview.
  if (!fileToOpen_.isEmpty()) openFile(fileToOpen_);
  load(fileToOpen_.isEmpty());
  emit tabChanged();
}

void CreationPreviewController::load(bool switchToPreview) {
  if (!creation_ || creation_->live()) return;
  if (!browserPreviewed()) {
    // These stacks get no document here. With a server preview the tab may move to it; without
    // one, a stored Preview tab is turned into Code.
    if (serverPreviewAvailable() && switchToPreview) setTab(Tab::Preview);
    else if (!serverPreviewAvailable() && tab_ == Tab::Preview) setTab(Tab::Code);
    return;
  }
  // The embedded browser is this desktop's preview engine.
  if (readiness_ != Readiness::Unavailable) {
    document_ = creationDocument(*creation_, previewApiBase(client()),
                                 AppLocalizations::of().localeName());
    // The token grows even when the new document equals the old one, so reload() is noticeable to
    // QML in that case too.
    ++reloadToken_;
    emit documentChanged();
    // The document is stored before the browser is asked for, so the page can show as soon as
    // readiness turns to Ready.
    if (readiness_ == Readiness::Unknown) requestReadiness();
  }
  // Previewing is possible on this platform, so the Preview tab always comes up.
  if (switchToPreview) setTab(Tab::Preview);
}

void CreationPreviewController::requestReadiness() {
  if (const std::optional<bool> known = browserAvailable()) {
    readiness_ = *known ? Readiness::Ready : Readiness::Unavailable;
    emit documentChanged();
    return;
  }
  // The question is put once per controller; later loads rely on the answer still to come.
  if (readinessAsked_) return;
  readinessAsked_ = true;
  [](QPointer<CreationPreviewController> self) -> QCoro::Task<> {
    QCoro::Task<bool> asking = browserReady();
    const bool ready = co_await std::move(asking);
    // While the answer was awaited, pageFailed() or setReadiness() may have settled the state. A
    // late "ready" must not bring back a page that already failed.
    if (!self || self->readiness_ != Readiness::Unknown) co_return;
    self->readiness_ = ready ? Readiness::Ready : Readiness::Unavailable;
    emit self->documentChanged();
  }(this);
}

void CreationPreviewController::setReadiness(Readiness readiness) {
  if (readiness_ == readiness) return;
  readiness_ = readiness;
  emit documentChanged();
}

void CreationPreviewController::pageFailed() {
  // The failure is reported before the early return, so it is passed on even if this view already
  // counts the browser as unavailable.
  markBrowserUnavailable();
  if (readiness_ == Readiness::Unavailable) return;
  readiness_ = Readiness::Unavailable;
  emit documentChanged();
}

void CreationPreviewController::setTab(Tab tab) {
  if (tab_ == tab) return;
  tab_ = tab;
  emit tabChanged();
}

void CreationPreviewController::pickTab(Tab tab) {
  // Only a person's pick clears the flag; the class's own switches call setTab() directly and
  // leave it alone.
  switchWhenDone_ = false;
  setTab(tab);
}

void CreationPreviewController::openFile(const QString& path) {
  selected_ = path;
  // From here on the view stays on this file instead of moving along with the writer.
  followWriter_ = false;
  switchWhenDone_ = false;
  setTab(Tab::Code);
  emit selectionChanged();
}

void CreationPreviewController::setDevice(Device device) {
  if (device_ == device) return;
  device_ = device;
  emit deviceChanged();
}

// Picks the file for the Code tab: the writer's file while following a live creation, then the
// person's selection, then the project's main file. A path the project does not hold is passed
// over, so a selection that disappears in a new version falls back to the main file.
std::optional<QString> CreationPreviewController::selectedFile() const {
  if (!creation_) return std::nullopt;
  const BuildProject& project = creation_->project();
  if (creation_->live() && followWriter_) {
    std::optional<QString> path = creation_->writing();
    if (!path) {
      const QList<FileChange>& changes = creation_->changes();
      // Between two files nothing is being written, so the latest change that left a file is used.
      // With a added, b modified and c deleted, in that order, the result is b.
      for (auto it = changes.crbegin(); it != changes.crend(); ++it)
        if (it->kind() != FileChangeKind::deleted) {
          path = it->path();
          break;
        }
    }
    if (path && project.contains(*path)) return path;
  }
  if (selected_ && project.contains(*selected_)) return selected_;
  return project.mainFile();
}

QString CreationPreviewController::title() const {
  return creation_ ? creationTitle(AppLocalizations::of(), *creation_) : QString();
}

QString CreationPreviewController::meta() const {
  return creation_ ? creationMeta(AppLocalizations::of(), *creation_) : QString();
}

QString CreationPreviewController::versionText() const {
  return creation_ ? AppLocalizations::of().workspaceVersion(creation_->version()) : QString();
}

QString CreationPreviewController::stack() const {
  return creation_ ? keyOf(creation_->project().stack()) : QString();
}

QString CreationPreviewController::kindGlyph() const {
  return creationKindGlyph(creation_ ? creation_->kind() : CreationKind::site);
}

bool CreationPreviewController::browserPreviewed() const {
  // The namespace is needed because this member hides the free function of the same name; without
  // it the call would not compile. runTitle() and runCommands() do the same.
  return creation_ && tavro::browserPreviewed(creation_->project().stack());
}

QString CreationPreviewController::messageId() const {
  return creation_ ? creation_->messageId().value_or(QString()) : QString();
}

ServerPreviewController* CreationPreviewController::serverPreview() const {
  return chat_ ? chat_->serverPreview() : nullptr;
}

bool CreationPreviewController::serverPreviewAvailable() const {
  // Stacks the browser can preview never use the server, so at most one kind of preview applies to
  // a creation. Guests get none, nor does anyone while the features are unknown.
  if (!creation_ || browserPreviewed() || !chat_ || chat_->guest() || !serverPreview()) return false;
  return chat_->conversations()->features() && chat_->conversations()->features()->serverPreview();
}

QString CreationPreviewController::conversationId() const { return chat_ ? chat_->currentIdText() : QString(); }

bool CreationPreviewController::hasPreviewTab() const { return browserPreviewed() || serverPreviewAvailable(); }

CreationPreviewController::Tab CreationPreviewController::shownTab() const {
  // The stored tab is left untouched, so the Preview tab can return by itself once a preview
  // becomes available.
  return tab_ == Tab::Preview && !hasPreviewTab() ? Tab::Code : tab_;
}

QString CreationPreviewController::shownPath() const { return selectedFile().value_or(QString()); }

QString CreationPreviewController::shownContent() const {
  const std::optional<QString> path = selectedFile();
  // A path is returned only when a creation is held, so testing the path also guards the access to
  // creation_.
  const ProjectFile* file = path ? creation_->project().file(*path) : nullptr;
  return file ? file->content() : QString();
}

bool CreationPreviewController::shownWriting() const {
  // Being the file under the pen is not enough: if the person selected another file, the live view
  // stays off.
  return writing() && creation_->writing() && selectedFile() == creation_->writing();
}

QString CreationPreviewController::shownGlyph() const {
  const std::optional<QString> path = selectedFile();
  return fileIconGlyph(path ? fileTypeIcon(*path) : FileIconKind::generic);
}

QString CreationPreviewController::writingPath() const {
  return writing() ? creation_->writing().value_or(QString()) : QString();
}

QStringList CreationPreviewController::sortedPaths() const {
  QStringList paths;
  if (creation_)
    for (const ProjectFile& file : creation_->project().sorted()) paths << file.path();
  return paths;
}

QString CreationPreviewController::filesSummary() const {
  if (!creation_) return QString();
  const AppLocalizations& l10n = AppLocalizations::of();
  const BuildProject& project = creation_->project();
  return l10n.workspaceFilesSummary(project.length(),
                                    formatFileSize(l10n, project.bytes(), l10n.localeName()));
}

QString CreationPreviewController::runTitle() const {
  return creation_ ? tavro::runTitle(AppLocalizations::of(), creation_->project().stack()) : QString();
}

QStringList CreationPreviewController::runCommands() const {
  return creation_ ? tavro::runCommands(creation_->project()) : QStringList();
}

QString CreationPreviewController::runIntro() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  const bool commands = !runCommands().isEmpty();
  if (serverPreviewAvailable()) return commands ? l10n.serverPreviewRunSteps() : l10n.serverPreviewRunReadme();
  return commands ? l10n.stackRunSteps() : l10n.stackRunReadme();
}

bool CreationPreviewController::runStoreHint() const {
  if (!creation_) return false;
  const ProjectStack stack = creation_->project().stack();
  return stack == ProjectStack::web || stack == ProjectStack::react || stack == ProjectStack::flutter;
}

}  // namespace tavro

#include "moc_creation_preview_controller.cpp"
