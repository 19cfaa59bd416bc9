#pragma once
// What the sidebar shows, derived from the chat state and the session at each
// of their notifications: the middle list's mode and status texts, the search
// results' status, the project filter and its choices, the account panel and
// the user menu's rows, the chat header's project crumb and the draft's
// project chip. It also carries out the sidebar's choices (the menu's
// actions, the filter, a conversation's star, rename and delete) and reports
// what the screen must do (close the drawer, push a page, show a snack).
// One per chat screen, shared by the docked sidebar, the drawer and the header.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "chat/chat_controller.h"
#include "services/session_controller.h"
#include "sidebar/sidebar_entry_model.h"

namespace tavro {

class SidebarController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The chat state shown.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The session (account, guest flag).
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The chat state's guest flag: no projects button.
  Q_PROPERTY(bool guest READ guest NOTIFY listChanged)
  /// A search query is set: the results replace the list.
  Q_PROPERTY(bool searchActive READ searchActive NOTIFY searchChanged)
  /// The query the results are highlighted with.
  Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchChanged)
  /// The results' status text ("Searching…", the error, no match); empty while results show.
  Q_PROPERTY(QString searchStatus READ searchStatus NOTIFY searchChanged)
  /// The status text is an error.
  Q_PROPERTY(bool searchError READ searchError NOTIFY searchChanged)
  /// The list shows one project's conversations.
  Q_PROPERTY(bool filterMode READ filterMode NOTIFY listChanged)
  /// The filter row stands first in the list (projects exist or a filter is set).
  Q_PROPERTY(bool filterShown READ filterShown NOTIFY listChanged)
  /// The filter's project is loaded: the control is tinted and names it.
  Q_PROPERTY(bool filterFound READ filterFound NOTIFY listChanged)
  /// The filter control's label.
  Q_PROPERTY(QString filterLabel READ filterLabel NOTIFY listChanged)
  /// The list's status text (loading, error, empty); empty for none.
  Q_PROPERTY(QString listStatus READ listStatus NOTIFY listChanged)
  /// The status text is an error.
  Q_PROPERTY(bool listError READ listError NOTIFY listChanged)
  /// "Try again" under the error (the full list only).
  Q_PROPERTY(bool retryShown READ retryShown NOTIFY listChanged)
  /// The "Starred" section shows.
  Q_PROPERTY(bool starredShown READ starredShown NOTIFY listChanged)
  /// The "Recent" label shows.
  Q_PROPERTY(bool recentShown READ recentShown NOTIFY listChanged)
  /// Space above the "Recent" label (16 after the starred section, else 0).
  Q_PROPERTY(int recentGap READ recentGap NOTIFY listChanged)
  /// A pull to refresh waits for the list.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
  /// The project of the open conversation or of the draft (the header's crumb); empty for none.
  Q_PROPERTY(QString crumbProject READ crumbProject NOTIFY listChanged)
  Q_PROPERTY(QString crumbProjectName READ crumbProjectName NOTIFY listChanged)
  /// The draft's project name (the chip); empty for none.
  Q_PROPERTY(QString draftProjectName READ draftProjectName NOTIFY listChanged)
  /// The signed-in account is a guest (the session's account record).
  Q_PROPERTY(bool accountGuest READ accountGuest NOTIFY accountChanged)
  /// The profile's name line.
  Q_PROPERTY(QString accountName READ accountName NOTIFY accountChanged)
  /// The profile's plan line ("Pro plan").
  Q_PROPERTY(QString planLine READ planLine NOTIFY accountChanged)
  /// The profile's e-mail line; empty for a guest or without an address.
  Q_PROPERTY(QString accountEmail READ accountEmail NOTIFY accountChanged)
  /// The avatar's character ("?" without an account).
  Q_PROPERTY(QString initial READ initial NOTIFY accountChanged)
  /// The user menu's rows.
  Q_PROPERTY(tavro::SidebarEntryModel* menu READ menu CONSTANT)
  /// The project filter's choices ("All conversations" first).
  Q_PROPERTY(tavro::SidebarEntryModel* projectChoices READ projectChoices CONSTANT)

 public:
  /// Pages reached from the sidebar.
  enum class Page { Settings, Projects, Project, Memory, Automations, StoreBuild };
  Q_ENUM(Page)

  /// The key of "All conversations" among the filter's choices: no project id equals it.
  static const QString kAllConversations;

  explicit SidebarController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);

  bool guest() const { return view_.guest; }
  bool searchActive() const { return view_.searchActive; }
  QString searchQuery() const { return view_.searchQuery; }
  QString searchStatus() const { return view_.searchStatus; }
  bool searchError() const { return view_.searchError; }
  bool filterMode() const { return view_.filterMode; }
  bool filterShown() const { return view_.filterShown; }
  bool filterFound() const { return view_.filterFound; }
  QString filterLabel() const { return view_.filterLabel; }
  QString listStatus() const { return view_.listStatus; }
  bool listError() const { return view_.listError; }
  bool retryShown() const { return view_.retryShown; }
  bool starredShown() const { return view_.starredShown; }
  bool recentShown() const { return view_.recentShown; }
  int recentGap() const { return view_.recentGap; }
  bool refreshing() const { return refreshing_; }
  QString crumbProject() const { return view_.crumbProject; }
  QString crumbProjectName() const { return view_.crumbProjectName; }
  QString draftProjectName() const { return view_.draftProjectName; }
  bool accountGuest() const { return view_.accountGuest; }
  QString accountName() const { return view_.accountName; }
  QString planLine() const { return view_.planLine; }
  QString accountEmail() const { return view_.accountEmail; }
  QString initial() const { return view_.initial; }
  SidebarEntryModel* menu() const { return menu_; }
  SidebarEntryModel* projectChoices() const { return projectChoices_; }

  /// A conversation's shown title.
  Q_INVOKABLE QString titleOf(const QString& title) const;
  /// A messaging channel's accessible label and glyph.
  Q_INVOKABLE QString channelLabel(const QString& channel) const;
  Q_INVOKABLE QString channelGlyph(const QString& channel) const;

  /// Opens a conversation from the list or the results, then closes the drawer.
  Q_INVOKABLE void open(const QString& id);
  /// The new-conversation button: the draft, then the drawer closes.
  Q_INVOKABLE void newConversation();
  /// "Try again" under the list's error.
  Q_INVOKABLE void retry();
  /// Pull to refresh: a silent reload; `refreshing` until it ends.
  Q_INVOKABLE void refresh();
  /// A choice of the project filter: a project id or kAllConversations.
  Q_INVOKABLE void chooseProject(const QString& key);
  Q_INVOKABLE void clearProjectFilter();
  /// The projects button: the drawer closes, then the projects page.
  Q_INVOKABLE void openProjects();
  /// The header's crumb: the project page of the open conversation.
  Q_INVOKABLE void openCrumbProject();
  /// Carries out a user menu entry by its key: "settings", "projects",
  /// "memory", "automations", "build", "language", "help", "signOut",
  /// "signIn" or "register".
  Q_INVOKABLE void act(const QString& key);
  /// The tile menu's actions; failures and the deletion's outcome go through `Notices`.
  Q_INVOKABLE void toggleStar(const QString& id, bool starred);
  /// A tile asks to rename or delete its conversation: the screen's one dialog asks the person.
  Q_INVOKABLE void askRename(const QString& id, const QString& shownTitle) { emit renameAsked(id, shownTitle); }
  Q_INVOKABLE void askDelete(const QString& id, const QString& shownTitle) { emit deleteAsked(id, shownTitle); }
  Q_INVOKABLE void rename(const QString& id, const QString& title);
  Q_INVOKABLE void remove(const QString& id);

 signals:
  void chatChanged();
  void sessionChanged();
  void listChanged();
  void searchChanged();
  void accountChanged();
  void refreshingChanged();
  /// The drawer closes (nothing when docked).
  void closeDrawerRequested();
  /// A page opens over the chat screen (`projectId` for the project page).
  void pageRequested(tavro::SidebarController::Page page, const QString& projectId);
  void languageSheetRequested();
  /// The sign-in page over the guest session.
  void accountScreenRequested();
  void renameAsked(const QString& id, const QString& shownTitle);
  void deleteAsked(const QString& id, const QString& shownTitle);

 private:
  struct View {
    bool guest = false;
    bool searchActive = false;
    QString searchQuery;
    QString searchStatus;
    bool searchError = false;
    bool filterMode = false;
    bool filterShown = false;
    bool filterFound = false;
    QString filterLabel;
    QString listStatus;
    bool listError = false;
    bool retryShown = false;
    bool starredShown = false;
    bool recentShown = false;
    int recentGap = 0;
    QString crumbProject;
    QString crumbProjectName;
    QString draftProjectName;
    bool accountGuest = false;
    QString accountName;
    QString planLine;
    QString accountEmail;
    QString initial;
    bool operator==(const View&) const = default;
  };

  void refreshView();
  View compute() const;
  QList<SidebarEntry> menuEntries() const;
  QList<SidebarEntry> choiceEntries() const;
  QCoro::Task<> refreshTask();
  QCoro::Task<> helpTask();
  QCoro::Task<> starTask(QString id, bool starred);
  QCoro::Task<> renameTask(QString id, QString title);
  QCoro::Task<> removeTask(QString id);

  QPointer<ChatController> chat_;
  QPointer<SessionController> session_;
  SidebarEntryModel* menu_;
  SidebarEntryModel* projectChoices_;
  View view_;
  bool refreshing_ = false;
};

}  // namespace tavro
