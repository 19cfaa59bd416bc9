#pragma once
// What the sign-in gate shows, from the session it follows: the splash while
// the status is unknown, the signed-out flow, or the per-session scope. The
// scope is keyed by the session's generation: a new generation makes a new
// chat state and disposes the old one; leaving signedIn disposes it too.
//
// The session is any object with the properties `status` ("unknown",
// "signedOut", "signedIn", or that enum in this order), `generation` and
// `user`, and optionally `isGuest` and `needsOnboarding`; their notify
// signals drive the gate.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace tavro {

class AuthGateModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The session followed.
  Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY sessionChanged)
  /// "splash", "signedOut" or "signedIn".
  Q_PROPERTY(QString page READ page NOTIFY pageChanged)
  /// Identifies the page instance: changes when the page or, while signed
  /// in, the generation changes (the view is then replaced at once).
  Q_PROPERTY(QString scopeKey READ scopeKey NOTIFY pageChanged)
  /// Signed in as a guest.
  Q_PROPERTY(bool guest READ guest NOTIFY accountChanged)
  /// Onboarding (or its closing tips) is due.
  Q_PROPERTY(bool needsOnboarding READ needsOnboarding NOTIFY accountChanged)
  /// The chat state of the current session, or null.
  Q_PROPERTY(QObject* chat READ chat NOTIFY chatChanged)

 public:
  /// Makes the chat state of a new session; it must answer init(),
  /// syncAccount(bool) and dispose() as invokables.
  using ChatFactory = std::function<QObject*(bool guest)>;

  explicit AuthGateModel(QObject* parent = nullptr);
  ~AuthGateModel() override;

  /// The process-wide factory (start-up sets it); empty makes the stand-in.
  static void setChatFactory(ChatFactory factory);

  QObject* session() const { return session_; }
  void setSession(QObject* session);
  QString page() const { return page_; }
  QString scopeKey() const;
  bool guest() const { return guest_; }
  bool needsOnboarding() const { return needsOnboarding_; }
  QObject* chat() const { return chat_; }

 signals:
  void sessionChanged();
  void pageChanged();
  void accountChanged();
  void chatChanged();

 private slots:
  void refresh();

 private:
  void disposeChat();

  QPointer<QObject> session_;
  QString page_ = QStringLiteral("splash");
  qint64 generation_ = 0;
  bool guest_ = false;
  bool needsOnboarding_ = false;
  QPointer<QObject> chat_;
  qint64 chatGeneration_ = -1;
};

}  // namespace tavro
