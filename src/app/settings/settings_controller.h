#pragma once
// The state of one settings window (dialog or page): the section shown
// beside the list, the section list's cards and their values, the list's
// header, and leaving once the session it was opened for ends or changes.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "models/user.h"
#include "services/settings_drafts.h"
#include "settings/settings_section_list_model.h"
#include "settings/settings_sections.h"
#include "chat/conversation_list_controller.h"
#include "services/session_controller.h"

namespace tavro {

class AppLocalizations;
class SettingsController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The session the window was opened for.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  Q_MOC_INCLUDE("chat/conversation_list_controller.h")
  /// The conversation list of that session's chat state (usage, features); null once it is gone.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 conversationsChanged)
  /// That chat state is a guest's (connectors are not offered).
  Q_PROPERTY(bool chatGuest READ chatGuest WRITE setChatGuest NOTIFY chatGuestChanged)
  /// What the pages keep of typed text; claimed for this session as the window opens.
  Q_PROPERTY(tavro::SettingsDrafts* drafts READ drafts WRITE setDrafts NOTIFY draftsChanged)
  /// The section the caller asked for ("" for none).
  Q_PROPERTY(QString asked READ asked WRITE setAsked NOTIFY askedChanged)
  /// The section shown beside the list.
  Q_PROPERTY(QString selected READ selected NOTIFY selectedChanged)
  /// Signed in: otherwise the window shows an empty page until it leaves.
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY headerChanged)
  /// The list's header: guest avatar, name, second line, initial.
  Q_PROPERTY(bool headerGuest READ headerGuest NOTIFY headerChanged)
  Q_PROPERTY(QString headerName READ headerName NOTIFY headerChanged)
  Q_PROPERTY(QString headerLine READ headerLine NOTIFY headerChanged)
  Q_PROPERTY(QString headerInitial READ headerInitial NOTIFY headerChanged)
  /// The guest's note under the list.
  Q_PROPERTY(bool guestNote READ guestNote NOTIFY headerChanged)
  /// The list's cards in order (SettingsSectionListModel each); an empty one is hidden.
  Q_PROPERTY(QList<QObject*> cards READ cards CONSTANT)

 public:
  explicit SettingsController(QObject* parent = nullptr);
  ~SettingsController() override;

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  ConversationListController* conversations() const { return conversations_; }
  void setConversations(ConversationListController* conversations);
  bool chatGuest() const { return chatGuest_; }
  void setChatGuest(bool guest);
  SettingsDrafts* drafts() const { return drafts_; }
  void setDrafts(SettingsDrafts* drafts);
  QString asked() const { return asked_; }
  void setAsked(const QString& key);
  QString selected() const { return settings_rules::sectionKey(selected_); }
  bool signedIn() const;
  bool headerGuest() const;
  QString headerName() const;
  QString headerLine() const;
  QString headerInitial() const;
  bool guestNote() const { return headerGuest(); }
  QList<QObject*> cards() const;
  /// The rows of a card, for C++ readers.
  const SettingsSectionListModel& card(int index) const { return *cards_.at(index); }
  /// The keys of every shown row, in order.
  QStringList rowKeys() const;
  bool leaving() const { return leaving_; }

  /// Once, when the window is made: asks for usage and the account again.
  Q_INVOKABLE void start();
  /// Shows this section beside the list.
  Q_INVOKABLE void choose(const QString& key);
  /// The section asked for, once, for the list-alone layout to push; "" after.
  Q_INVOKABLE QString takeInitialPage();
  /// The title of a section by name.
  Q_INVOKABLE QString title(const QString& key) const;
  /// Opens a page of the service's site (the legal footer and card).
  Q_INVOKABLE void openSitePage(const QString& path);
  /// Leaves (after the current frame) when the session is no longer the
  /// signed-in one the window was opened for.
  Q_INVOKABLE void leaveIfSessionChanged();

  Q_INVOKABLE static bool opensAsDialog(double width, double height) {
    return settings_rules::opensAsDialog(width, height);
  }
  Q_INVOKABLE static double dialogHeight(double windowHeight) { return settings_rules::dialogHeight(windowHeight); }
  Q_INVOKABLE static bool twoPanes(double width) { return settings_rules::twoPanes(width); }
  Q_INVOKABLE static double listWidth(bool dialog) { return settings_rules::listWidth(dialog); }

 signals:
  void sessionChanged();
  void conversationsChanged();
  void chatGuestChanged();
  void draftsChanged();
  void askedChanged();
  void selectedChanged();
  void headerChanged();
  /// The window and everything above it should close (posted after a frame).
  void leaveRequested();

 private:
  void rebuild();
  void sessionUpdated();
  void claimDrafts();

  QPointer<SessionController> session_;
  QPointer<ConversationListController> conversations_;
  bool chatGuest_ = false;
  QPointer<SettingsDrafts> drafts_;
  QMetaObject::Connection sessionLink_;
  QList<QMetaObject::Connection> chatLinks_;
  QString asked_;
  SettingsSection::Section selected_ = SettingsSection::profile;
  bool selectedSet_ = false;
  std::optional<int> generation_;
  bool leaving_ = false;
  bool initialTaken_ = false;
  QList<SettingsSectionListModel*> cards_;
};

/// The label of a theme choice ("Automatic", "Light", "Dark").
QString themeLabel(const AppLocalizations& l10n, ThemeChoice theme);
/// The label of a reply font.
QString replyFontLabel(const AppLocalizations& l10n, ReplyFont font);

}  // namespace tavro
