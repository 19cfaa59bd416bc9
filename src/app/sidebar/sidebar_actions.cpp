// The sidebar's choices: the list's taps, the project filter, the user menu
// and its dispatcher, and a conversation's star, rename and delete with the
// messages they leave.
#include "l10n/app_localizations.h"
#include "services/locale_controller.h"
#include "services/notice_controller.h"
#include "sidebar/sidebar_controller.h"
#include "util/logging.h"
#include "services/site_pages.h"

namespace tavro {

// Two guest flags meet here: view_.accountGuest comes from the session and chatGuest from the chat
// state, and either can be true without the other. refreshView calls this after copying the fresh
// account fields into view_, because the rows read view_ and not the new snapshot. act() matches
// on the same keys, so a key added here does nothing until it has a branch there.
QList<SidebarEntry> SidebarController::menuEntries() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  const bool guest = view_.accountGuest;
  const ChatController* chat = chat_.data();
  const bool chatGuest = chat && chat->isGuest();
  const std::optional<AiFeatures> features = chat ? chat->conversations()->features() : std::nullopt;
  QList<SidebarEntry> rows;
  rows.append({.key = QStringLiteral("settings"), .label = l10n.settingsTitle(), .icon = QStringLiteral("settings")});
  if (!guest) rows.append({.key = QStringLiteral("projects"), .label = l10n.projectsTitle(), .icon = QStringLiteral("folder")});
  // Unknown features count as allowed for this row but as refused for the automations row below. A
  // signed-in account whose features are still nullopt sees memory and no automations.
  if (!guest && !chatGuest && (!features || features->memory()))
    rows.append({.key = QStringLiteral("memory"), .label = l10n.capabilityMemory(), .icon = QStringLiteral("brain")});
  if (!guest && !chatGuest && features && features->automations())
    rows.append({.key = QStringLiteral("automations"), .label = l10n.automationsTitle(), .icon = QStringLiteral("clock")});
  if (!guest) rows.append({.key = QStringLiteral("build"), .label = l10n.storeBuildTitle(), .icon = QStringLiteral("app")});
  // Without a locale controller the row stays and only its trailing value is empty.
  const LocaleController* locale = LocaleController::instance();
  rows.append({.key = QStringLiteral("language"),
               .label = l10n.languageTitle(),
               .icon = QStringLiteral("globe"),
               .value = locale ? languageSettingLabel(l10n, *locale) : QString()});
  rows.append({.key = QStringLiteral("help"),
               .label = l10n.menuHelp(),
               .icon = QStringLiteral("help"),
               .trailingIcon = QStringLiteral("arrowUpRight")});
  if (guest) {
    rows.append({.key = QStringLiteral("register"),
                 .label = l10n.welcomeCreateAccount(),
                 .icon = QStringLiteral("person"),
                 .accent = true,
                 .dividerAbove = true});
    rows.append({.key = QStringLiteral("signIn"), .label = l10n.signIn(), .icon = QStringLiteral("logout")});
  } else {
    rows.append({.key = QStringLiteral("signOut"),
                 .label = l10n.signOut(),
                 .icon = QStringLiteral("logout"),
                 .dividerAbove = true});
  }
  return rows;
}

// Without a chat the list still holds the "all" row, ticked, since the filter is then nullopt.
QList<SidebarEntry> SidebarController::choiceEntries() const {
  const ChatController* chat = chat_.data();
  const std::optional<QString> filter = chat ? chat->conversations()->projectFilter() : std::nullopt;
  QList<SidebarEntry> rows;
  rows.append({.key = kAllConversations, .label = AppLocalizations::of().projectFilterAll(), .ticked = !filter});
  // An empty optional equals no id, so with no filter only the first row is ticked. With projects
  // p1 and p2 and the filter on p2, the ticks are false, false, true. A filter whose project is
  // not in the list ticks nothing.
  if (chat)
    for (const Project& p : chat->conversations()->projects())
      rows.append({.key = p.id(), .label = p.name(), .ticked = filter == p.id()});
  return rows;
}

// The drawer is asked to close even when there is no chat to open anything in.
void SidebarController::open(const QString& id) {
  if (chat_) chat_->opener()->open(id);
  emit closeDrawerRequested();
}

void SidebarController::newConversation() {
  if (chat_) chat_->opener()->newConversation();
  emit closeDrawerRequested();
}

void SidebarController::retry() {
  if (chat_) chat_->conversations()->reload();
}

// A second pull during a running reload is dropped. refreshTask starts at once and sets the flag
// before it first suspends, so the guard already holds when this call returns.
void SidebarController::refresh() {
  if (!chat_ || refreshing_) return;
  refreshTask();
}

// Needs a non-null chat_, which refresh() has checked. The controller can be destroyed while the
// reload runs, so the guarded pointer is tested before any member is touched again.
QCoro::Task<> SidebarController::refreshTask() {
  QPointer<SidebarController> self(this);
  refreshing_ = true;
  emit refreshingChanged();
  QCoro::Task<> loading = chat_->conversations()->loadConversations(true);
  co_await std::move(loading);
  if (!self) co_return;
  refreshing_ = false;
  emit refreshingChanged();
}

// The special key becomes nullopt, which means no filter, and any other key is taken as a project
// id without looking it up.
void SidebarController::chooseProject(const QString& key) {
  if (!chat_) return;
  // The chat state ignores the filter already set, so the ticked entry sends nothing.
  chat_->conversations()->setProjectFilter(key == kAllConversations ? std::nullopt : std::optional(key));
}

void SidebarController::clearProjectFilter() {
  if (chat_) chat_->conversations()->setProjectFilter(std::nullopt);
}

void SidebarController::openProjects() {
  emit closeDrawerRequested();
  emit pageRequested(Page::Projects, QString());
}

// An empty crumb means no project is known for the open conversation or the draft, and then no
// page is requested.
void SidebarController::openCrumbProject() {
  if (!view_.crumbProject.isEmpty()) emit pageRequested(Page::Project, view_.crumbProject);
}

// Keys that only lead to a page go through the table, and the rest have a branch of their own. An
// unknown key does nothing. The language and help entries leave the drawer as it is, while the
// others ask for it to close before their own action.
void SidebarController::act(const QString& key) {
  static const QHash<QString, Page> pages{{QStringLiteral("settings"), Page::Settings},
                                          {QStringLiteral("projects"), Page::Projects},
                                          {QStringLiteral("memory"), Page::Memory},
                                          {QStringLiteral("automations"), Page::Automations},
                                          {QStringLiteral("build"), Page::StoreBuild}};
  if (const auto page = pages.find(key); page != pages.end()) {
    emit closeDrawerRequested();
    emit pageRequested(*page, QString());
  } else if (key == u"language") {
    emit languageSheetRequested();
  } else if (key == u"help") {
    helpTask();
  } else if (key == u"signOut") {
    emit closeDrawerRequested();
    if (session_) session_->logout();
  } else if (key == u"signIn" || key == u"register") {
    emit closeDrawerRequested();
    emit accountScreenRequested();
  }
}

// Only a failed opening is reported, with the address in the message so the person can still use
// it. Nothing is said if the controller has gone in the meantime.
QCoro::Task<> SidebarController::helpTask() {
  QPointer<SidebarController> self(this);
  const QString page = QStringLiteral("help");
  QCoro::Task<bool> opening = openSitePage(page);
  const bool opened = co_await std::move(opening);
  if (!opened && self)
    NoticeController::instance()->inform(AppLocalizations::of().linkOpenFailed(sitePageAddress(page).toString()));
}

// The flag is the state wanted, passed on as it is to setStarred, and not the present state to be
// inverted.
void SidebarController::toggleStar(const QString& id, bool starred) {
  if (chat_) starTask(id, starred);
}

// A blank title is dropped without a message. Trimming serves the test alone, so " Plan " is
// passed on with its spaces.
void SidebarController::rename(const QString& id, const QString& title) {
  if (chat_ && !title.trimmed().isEmpty()) renameTask(id, title);
}

void SidebarController::remove(const QString& id) {
  if (chat_) removeTask(id);
}

namespace {

// A tile action's coroutine: a refusal goes through `Notices` as the
// catalog's sentence with the error's text. Callers build it in a named
// task and await that: GCC 12 destroys a closure built inside a co_await
// expression twice (scripts/check_coawait).
template <class Start, class Failure>
QCoro::Task<bool> sidebarAttempt(QPointer<SidebarController> self, Start start, Failure failure) {
  // The closure is a parameter, so it lives in this coroutine's frame and its captures last until
  // the action ends.
  QCoro::Task<> running = start();
  QCoro::Task<bool> reporting = NoticeController::instance()->reportFailure(
      std::move(running), self.data(), [failure](const ApiException& error) { return failure(error.message()); });
  const bool done = co_await std::move(reporting);
  // True only when the action succeeded and the controller still exists, so a caller may go on to
  // report success.
  co_return done && self;
}

}  // namespace

// The id is taken by value because the coroutine outlives the caller's reference. The closure
// dereferences the chat unchecked: it runs before the first suspension, while the check in
// toggleStar still holds. Starting it any later would need a new check.
QCoro::Task<> SidebarController::starTask(QString id, bool starred) {
  QPointer<ChatController> chat = chat_;
  QCoro::Task<bool> starring = sidebarAttempt(
      this, [chat, id, starred] { return chat->conversations()->setStarred(id, starred); },
      [](const QString& text) { return AppLocalizations::of().saveFailed(text); });
  co_await std::move(starring);
}

QCoro::Task<> SidebarController::renameTask(QString id, QString title) {
  QPointer<ChatController> chat = chat_;
  QCoro::Task<bool> renaming = sidebarAttempt(
      this, [chat, id, title] { return chat->conversations()->renameConversation(id, title); },
      [](const QString& text) { return AppLocalizations::of().saveFailed(text); });
  co_await std::move(renaming);
}

// Deletion goes through the opener, where star and rename go to the conversation list. It is also
// the one tile action that announces its success, so the result of the attempt is kept.
QCoro::Task<> SidebarController::removeTask(QString id) {
  QPointer<SidebarController> self(this);
  QPointer<ChatController> chat = chat_;
  QCoro::Task<bool> removing = sidebarAttempt(
      this, [chat, id] { return chat->opener()->deleteConversation(id); },
      [](const QString& text) { return AppLocalizations::of().deleteFailed(text); });
  const bool removed = co_await std::move(removing);
  if (removed && self) NoticeController::instance()->inform(AppLocalizations::of().conversationDeleted());
}

}  // namespace tavro
