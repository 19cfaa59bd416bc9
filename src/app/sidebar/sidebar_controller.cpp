/*
 * Turns the state of the chat, the session and the language into one snapshot of what the sidebar
 * shows, and announces only what changed. Each source's notification leads to refreshView, which
 * computes a whole new View, copies the differing fields into view_, refills the two row models
 * and then emits at most three grouped signals. compute() only reads, and view_ is written in
 * refreshView alone, so no field is patched on its own. Replacing the chat or the session moves
 * the connections to the new object before the view is computed again.
 */
#include "sidebar/sidebar_controller.h"

#include <algorithm>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/locale_controller.h"
#include "services/account_labels.h"

namespace tavro {

// A QString carries its length, so the leading null character does not end the text and counts in
// comparisons: a plain "tous" does not equal this key.
const QString SidebarController::kAllConversations = QString(QChar(0)) + QStringLiteral("tous");

namespace {

// The flag is only ever raised, never lowered, so one flag can gather the result of many calls.
// The caller must start it at false.
template <class T>
void assignIfChanged(T& slot, const T& value, bool& changed) {
  if (slot == value) return;
  slot = value;
  changed = true;
}

}  // namespace

// The texts in the view are stored already translated, so a language change has to compute them
// again. The closing refresh fills the view and both models before any chat or session is set.
SidebarController::SidebarController(QObject* parent)
    : QObject(parent), menu_(new SidebarEntryModel(this)), projectChoices_(new SidebarEntryModel(this)) {
  if (L10n* host = L10n::instance()) connect(host, &L10n::languageChanged, this, &SidebarController::refreshView);
  if (LocaleController* locale = LocaleController::instance())
    connect(locale, &LocaleController::selectedChanged, this, &SidebarController::refreshView);
  refreshView();
}

// The conversation list is a sender of its own, so it is disconnected separately from the chat.
// Otherwise the former list would go on triggering refreshes. Handlers of chatChanged see the new
// chat but still the former view, which is refreshed just after.
void SidebarController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  if (chat_) {
    disconnect(chat_, nullptr, this, nullptr);
    disconnect(chat_->conversations(), nullptr, this, nullptr);
  }
  chat_ = chat;
  if (chat_) {
    // What the sidebar shows: the list side, the account kind and the open conversation.
    const ConversationListController* list = chat_->conversations();
    // Features and usage are here for the menu's rows and the plan line, which are not part of the
    // list itself.
    for (auto signal : {&ConversationListController::listChanged, &ConversationListController::loadingChanged,
                        &ConversationListController::filterChanged, &ConversationListController::searchChanged,
                        &ConversationListController::projectsChanged, &ConversationListController::featuresChanged,
                        &ConversationListController::usageChanged})
      connect(list, signal, this, &SidebarController::refreshView);
    for (auto signal :
         {&ChatController::guestChanged, &ChatController::currentIdChanged, &ChatController::openConversationChanged})
      connect(chat_, signal, this, &SidebarController::refreshView);
  }
  emit chatChanged();
  refreshView();
}

void SidebarController::setSession(SessionController* session) {
  if (session_ == session) return;
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  if (session_) {
    // Both signals are needed, because the guest flag depends on the status as well as on the user
    // record.
    connect(session_, &SessionController::userChanged, this, &SidebarController::refreshView);
    connect(session_, &SessionController::statusChanged, this, &SidebarController::refreshView);
  }
  emit sessionChanged();
  refreshView();
}

// Each field raises the flag of the signal named as its NOTIFY in the header. A new field needs
// its line here with the matching flag, or QML keeps the old value.
void SidebarController::refreshView() {
  const View next = compute();
  bool list = false, search = false, account = false;
  View& v = view_;
  assignIfChanged(v.guest, next.guest, list);
  assignIfChanged(v.filterMode, next.filterMode, list);
  assignIfChanged(v.filterShown, next.filterShown, list);
  assignIfChanged(v.filterFound, next.filterFound, list);
  assignIfChanged(v.filterLabel, next.filterLabel, list);
  assignIfChanged(v.listStatus, next.listStatus, list);
  assignIfChanged(v.listError, next.listError, list);
  assignIfChanged(v.retryShown, next.retryShown, list);
  assignIfChanged(v.starredShown, next.starredShown, list);
  assignIfChanged(v.recentShown, next.recentShown, list);
  assignIfChanged(v.recentGap, next.recentGap, list);
  assignIfChanged(v.crumbProject, next.crumbProject, list);
  assignIfChanged(v.crumbProjectName, next.crumbProjectName, list);
  assignIfChanged(v.draftProjectName, next.draftProjectName, list);
  assignIfChanged(v.searchActive, next.searchActive, search);
  assignIfChanged(v.searchQuery, next.searchQuery, search);
  assignIfChanged(v.searchStatus, next.searchStatus, search);
  assignIfChanged(v.searchError, next.searchError, search);
  assignIfChanged(v.accountGuest, next.accountGuest, account);
  assignIfChanged(v.accountName, next.accountName, account);
  assignIfChanged(v.planLine, next.planLine, account);
  assignIfChanged(v.accountEmail, next.accountEmail, account);
  assignIfChanged(v.initial, next.initial, account);
  // Must follow the assignments above, as menuEntries reads accountGuest from view_. The signals
  // come last, so their handlers find the fields and both models up to date.
  menu_->assign(menuEntries());
  projectChoices_->assign(choiceEntries());
  if (list) emit listChanged();
  if (search) emit searchChanged();
  if (account) emit accountChanged();
}

// A missing or disposed chat leaves the list, search and crumb fields at their defaults, while the
// account fields are filled in either case.
SidebarController::View SidebarController::compute() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  View v;
  const ChatController* chat = chat_.data();
  if (chat && !chat->isDisposed()) {
    v.guest = chat->isGuest();
    const ConversationListController& list = *chat->conversations();
    // The list.
    const std::optional<QString>& filter = list.projectFilter();
    const std::optional<Project> filtered = list.projectById(filter);
    v.filterMode = filter.has_value();
    // A set filter keeps the row even with no projects loaded, so it can still be cleared.
    v.filterShown = !list.projects().isEmpty() || filter.has_value();
    v.filterFound = filtered.has_value();
    // A filter whose project is not loaded shows the "all" label although filterMode is true;
    // filterFound tells the two cases apart.
    v.filterLabel = filtered ? filtered->name() : l10n.projectFilterAll();
    if (v.filterMode) {
      // No result yet and an empty result are treated alike. Once there are rows, neither loading
      // nor an error puts a status over them.
      const bool empty = !list.filteredConversations() || list.filteredConversations()->isEmpty();
      if (empty && list.loadingFiltered()) {
        v.listStatus = l10n.loading();
      } else if (empty && list.filterError()) {
        v.listStatus = list.filterError()->message(l10n);
        v.listError = true;
      } else if (empty) {
        v.listStatus = l10n.projectNoConversations();
      }
    } else if (list.records().isEmpty()) {
      v.recentShown = true;
      if (list.loadingConversations()) {
        v.listStatus = l10n.loading();
      } else if (list.conversationsError()) {
        v.listStatus = list.conversationsError()->message(l10n);
        v.listError = true;
        // Set in this branch alone, since retry() reloads the full list and not the filtered one.
        v.retryShown = true;
      } else {
        v.listStatus = l10n.noConversations();
      }
    } else {
      bool starred = false, recent = false;
      // The conditional picks which of the two flags to set. Two starred records and one plain
      // give both sections and a gap of 16; plain records alone give a gap of 0.
      for (const Conversation& c : list.records()) (c.starred() ? starred : recent) = true;
      v.starredShown = starred;
      v.recentShown = recent;
      v.recentGap = starred ? 16 : 0;
    }
    // The search.
    v.searchActive = list.isSearching();
    v.searchQuery = list.searchQuery();
    const auto& results = list.searchResults();
    // Absent results read as a search under way, whether or not searchActive is set. Earlier hits
    // that are still held while a new search runs do not bring up this text.
    if (!results || (list.searching() && results->isEmpty())) {
      v.searchStatus = l10n.searching();
    } else if (list.searchError()) {
      v.searchStatus = list.searchError()->message(l10n);
      v.searchError = true;
    } else if (results->isEmpty()) {
      v.searchStatus = l10n.searchNoResults(list.searchQuery());
    }
    // The header's crumb and the draft's chip.
    // The crumb names the open conversation's project or the draft's.
    if (const std::optional<Project> project = chat->conversations()->projectById(chat->currentProjectId())) {
      v.crumbProject = project->id();
      v.crumbProjectName = project->name();
      // Having no current id is what marks a draft, so an open conversation fills the crumb but
      // not the chip.
      if (!chat->currentId()) v.draftProjectName = project->name();
    }
  }
  // The account.
  const std::optional<User> user = session_ ? session_->user() : std::nullopt;
  // This asks the session's user record, while v.guest above asks the chat. A guest record counts
  // only while the status is signedIn.
  v.accountGuest = session_ && session_->status() == SessionController::Status::signedIn && user && user->isGuest();
  v.accountName = v.accountGuest ? l10n.planGuest() : displayNameOf(l10n, user);
  v.planLine = l10n.planLine(planLabel(l10n, currentPlan(session_, chat ? chat->conversations()->usage() : std::nullopt)));
  if (!v.accountGuest && user) v.accountEmail = user->email().trimmed();
  v.initial = user ? user->initial() : QStringLiteral("?");
  return v;
}

QString SidebarController::titleOf(const QString& title) const {
  return conversationTitle(AppLocalizations::of(), title);
}

QString SidebarController::channelLabel(const QString& channel) const {
  return AppLocalizations::of().messagingConversationLabel(channelName(channel));
}

QString SidebarController::channelGlyph(const QString& channel) const { return channelIcon(channel); }

}  // namespace tavro

#include "moc_sidebar_controller.cpp"
