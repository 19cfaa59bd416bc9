#pragma once
// Watches the pending invitation of the process and the session, and asks
// its view to open the invitation sheet when both allow it: never while the
// session is still unknown or a new account is onboarding, never twice for
// the same token, and not again after the person chose to sign in or switch
// account until the session has changed. A token is never acted on by
// itself: joining always takes the sheet's accept button.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "organizations/invitation_sheet_controller.h"
#include "chat/conversation_list_controller.h"
#include "services/session_controller.h"

namespace tavro {


class InvitationGateController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("chat/conversation_list_controller.h")
  Q_MOC_INCLUDE("services/session_controller.h")

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The conversation list when the gate sits in a signed-in session, else null.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 conversationsChanged)
  /// The view switches to its own sign-in step on `signInRequested`.
  Q_PROPERTY(bool hasSignIn READ hasSignIn WRITE setHasSignIn NOTIFY hasSignInChanged)
  /// A sheet is open.
  Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)

 public:
  /// How a sheet ended; `none` when it was dismissed another way.
  enum class Outcome { none, signIn, switchAccount, openOrganization, joined, dismissed };
  Q_ENUM(Outcome)

  explicit InvitationGateController(QObject* parent = nullptr);
  ~InvitationGateController() override;

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  ConversationListController* conversations() const { return conversations_; }
  void setConversations(ConversationListController* conversations);
  bool hasSignIn() const { return hasSignIn_; }
  void setHasSignIn(bool hasSignIn);
  bool showing() const { return showing_; }

  /// "status:generation:guest:onboarding" of the session.
  QString sessionKey() const;

  /// Looks after the current frame.
  Q_INVOKABLE void schedule();
  /// The sheet closed with `outcome`.
  void finish(Outcome outcome);
  /// The same for QML: "signIn", "switchAccount", "openOrganization", "joined", "dismissed" or "".
  Q_INVOKABLE void finishWith(const QString& outcome);

 signals:
  void sessionChanged();
  void conversationsChanged();
  void hasSignInChanged();
  void showingChanged();
  /// Open a sheet for this controller; call `finish` once it closed.
  void sheetRequested(tavro::InvitationSheetController* sheet);
  /// Switch the signed-out flow to its sign-in step.
  void signInRequested();
  /// Push the sign-in screen over the app.
  void accountScreenRequested();
  /// Open the settings window at the organization section.
  void organizationRequested();

 private:
  void look();
  void sessionMoved();
  QCoro::Task<> joined();

  QPointer<SessionController> session_;
  QPointer<ConversationListController> conversations_;
  QList<QMetaObject::Connection> links_;
  bool hasSignIn_ = false;
  bool showing_ = false;
  bool scheduled_ = false;
  std::optional<QString> deferredToken_;
  std::optional<QString> deferredKey_;
  std::optional<QString> lastKey_;
  QPointer<InvitationSheetController> sheet_;
};

}  // namespace tavro
