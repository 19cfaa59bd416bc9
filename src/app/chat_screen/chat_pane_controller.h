#pragma once
// What the chat column shows, derived from the chat state at each of its
// notifications: the message area (progress, load error, guest home, empty
// state or the list), the card at its foot, whether the notice banner shows,
// the header's title and star, which messages made a creation, and the
// follow-up suggestions offered under the last reply that made one.
// ChatPane.qml, EmptyState.qml and MessageList.qml bind to it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include "api/api_error.h"
#include "chat/chat_controller.h"
#include "services/session_controller.h"

namespace tavro {

class ChatPaneController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The chat state shown.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The session, for the account's creations capability.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The account may make creations (true without a user or capability).
  Q_PROPERTY(bool creations READ creations NOTIFY sessionChanged)
  /// What the message area shows.
  Q_PROPERTY(tavro::ChatPaneController::Area area READ area NOTIFY areaChanged)
  /// The load error's text in the interface language (area loadError).
  Q_PROPERTY(QString loadErrorText READ loadErrorText NOTIFY areaChanged)
  /// A guest's empty conversation: the composer stands out.
  Q_PROPERTY(bool prominent READ prominent NOTIFY areaChanged)
  /// The card at the foot of the column.
  Q_PROPERTY(tavro::ChatPaneController::Foot foot READ foot NOTIFY footChanged)
  /// The notice banner shows (no guest card already says the same).
  Q_PROPERTY(bool noticeShown READ noticeShown NOTIFY footChanged)
  /// The banner's action button.
  Q_PROPERTY(tavro::ChatPaneController::NoticeAction noticeAction READ noticeAction NOTIFY footChanged)
  /// The notice's kind, for the banner's colours and glyph.
  Q_PROPERTY(tavro::ChatPaneController::NoticeKind noticeKind READ noticeKind NOTIFY footChanged)
  /// The standard tier's label, for the banner's offer of it.
  Q_PROPERTY(QString standardTierLabel READ standardTierLabel NOTIFY footChanged)
  /// The guest's quota line stands under the card (else the disclaimer, when wide).
  Q_PROPERTY(bool quotaLine READ quotaLine NOTIFY footChanged)
  /// The free messages left that the guest nudge above the composer tells; 0 for no nudge.
  Q_PROPERTY(int nudge READ nudge NOTIFY footChanged)
  /// The messages a guest conversation may hold, for the full-conversation card.
  Q_PROPERTY(int guestConversationLimit READ guestConversationLimit NOTIFY footChanged)
  /// The open conversation's title, as written.
  Q_PROPERTY(QString title READ title NOTIFY headerChanged)
  /// The draft, or a conversation titled "Nouvelle conversation": the screen
  /// shows the catalog's "New conversation" instead.
  Q_PROPERTY(bool untitled READ untitled NOTIFY headerChanged)
  /// A conversation of the service is open (not the draft).
  Q_PROPERTY(bool hasConversation READ hasConversation NOTIFY headerChanged)
  /// The open conversation is starred.
  Q_PROPERTY(bool starred READ starred NOTIFY headerChanged)
  /// The local key of the message that offers follow-up suggestions; empty for none.
  Q_PROPERTY(QString suggestionsKey READ suggestionsKey NOTIFY suggestionsChanged)
  /// The follow-up suggestions (at most three).
  Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
  /// The local keys of the messages that made a creation.
  Q_PROPERTY(QStringList creationKeys READ creationKeys NOTIFY suggestionsChanged)
  /// The conversation's latest project version holds at least one file.
  Q_PROPERTY(bool projectHasFiles READ projectHasFiles NOTIFY suggestionsChanged)

 public:
  enum class Area { Loading, LoadError, GuestHome, Empty, Messages };
  Q_ENUM(Area)
  enum class Foot { Composer, GuestLimit, GuestFull };
  Q_ENUM(Foot)
  /// The notice's action, as the banner offers it.
  enum class NoticeAction { NoAction, Retry, SignUp, NewConversation, UseStandardTier };
  Q_ENUM(NoticeAction)
  /// The notice's kind, as the banner draws it.
  enum class NoticeKind { ErrorNotice, LimitNotice, InfoNotice };
  Q_ENUM(NoticeKind)

  explicit ChatPaneController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  bool creations() const;
  Area area() const { return view_.area; }
  QString loadErrorText() const { return view_.loadError; }
  bool prominent() const { return view_.prominent; }
  Foot foot() const { return view_.foot; }
  bool noticeShown() const { return view_.noticeShown; }
  bool quotaLine() const { return view_.quotaLine; }
  int nudge() const { return view_.nudge; }
  int guestConversationLimit() const { return view_.conversationLimit; }
  NoticeAction noticeAction() const { return view_.noticeAction; }
  NoticeKind noticeKind() const { return view_.noticeKind; }
  QString standardTierLabel() const;
  QString title() const { return view_.title; }
  bool untitled() const { return view_.untitled; }
  bool hasConversation() const { return view_.hasConversation; }
  bool starred() const { return view_.starred; }
  QString suggestionsKey() const { return view_.suggestionsKey; }
  QStringList suggestions() const { return view_.suggestions; }
  QStringList creationKeys() const { return QStringList(view_.creationKeys.cbegin(), view_.creationKeys.cend()); }
  bool projectHasFiles() const { return view_.projectHasFiles; }

  /// Returns to the draft.
  Q_INVOKABLE void newConversation();
  /// Sends a picked prompt (an empty-state card, a follow-up) at once.
  Q_INVOKABLE void pick(const QString& prompt);
  /// The banner's offer of the standard tier: dismiss, switch, focus the composer.
  Q_INVOKABLE void useStandardTier();
  /// Stars or unstars the open conversation; a refusal comes back as starFailed.
  Q_INVOKABLE void toggleStar();
  /// The message list's place in a conversation (its key; empty for the
  /// draft): the offset from the top, or at the end. Kept while the pane lives.
  Q_INVOKABLE void rememberScroll(const QString& conversationKey, qreal offset, bool atEnd);
  Q_INVOKABLE bool hasScroll(const QString& conversationKey) const { return scrolls_.contains(conversationKey); }
  Q_INVOKABLE qreal scrollOffset(const QString& conversationKey) const { return scrolls_.value(conversationKey).offset; }
  Q_INVOKABLE bool scrollAtEnd(const QString& conversationKey) const { return scrolls_.value(conversationKey).atEnd; }

 signals:
  void chatChanged();
  void sessionChanged();
  void areaChanged();
  void footChanged();
  void headerChanged();
  void suggestionsChanged();

 private:
  struct View {
    Area area = Area::Empty;
    QString loadError;
    bool prominent = false;
    Foot foot = Foot::Composer;
    bool noticeShown = false;
    bool quotaLine = false;
    int nudge = 0;
    int conversationLimit = 0;
    NoticeAction noticeAction = NoticeAction::NoAction;
    NoticeKind noticeKind = NoticeKind::ErrorNotice;
    QString title;
    bool untitled = true;
    bool hasConversation = false;
    bool starred = false;
    QString suggestionsKey;
    QStringList suggestions;
    QSet<QString> creationKeys;
    bool projectHasFiles = false;
  };

  void refresh();
  View compute() const;

  struct ScrollPlace {
    qreal offset = 0;
    bool atEnd = true;
  };

  QPointer<ChatController> chat_;
  QPointer<SessionController> session_;
  View view_;
  QHash<QString, ScrollPlace> scrolls_;
};

}  // namespace tavro
