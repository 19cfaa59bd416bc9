#pragma once
// The state of the voice-mode screen: it owns the bridge and the voice
// controller, words every phase (title, hint, tap action), follows the
// session (another account or a sign-out ends voice mode) and asks once to
// close.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include "speech/voice_mode_controller.h"
#include "chat/chat_controller.h"
#include "services/session_controller.h"

namespace tavro {

class ChatVoiceConversation;

class VoiceModeScreenController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The chat state voice mode talks to.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The session; voice mode ends when it leaves this sign-in.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The state machine, once `begin` made it.
  Q_PROPERTY(tavro::VoiceModeController* voice READ voice NOTIFY viewChanged)
  /// The stage's texts and flags, rebuilt on every change of the voice state.
  Q_PROPERTY(int phase READ phase NOTIFY viewChanged)
  Q_PROPERTY(QString title READ title NOTIFY viewChanged)
  Q_PROPERTY(QString hint READ hint NOTIFY viewChanged)
  Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY viewChanged)
  Q_PROPERTY(bool youFirst READ youFirst NOTIFY viewChanged)
  Q_PROPERTY(bool showPrivacy READ showPrivacy NOTIFY viewChanged)
  Q_PROPERTY(bool replyMuted READ replyMuted NOTIFY viewChanged)
  Q_PROPERTY(bool pulsing READ pulsing NOTIFY viewChanged)

 public:
  explicit VoiceModeScreenController(QObject* parent = nullptr);
  ~VoiceModeScreenController() override;

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  VoiceModeController* voice() const { return voice_; }

  int phase() const { return int(voice_ ? voice_->phase() : VoicePhase::starting); }
  QString title() const;
  QString hint() const;
  QString actionLabel() const;
  bool youFirst() const;
  bool showPrivacy() const;
  bool replyMuted() const;
  bool pulsing() const;

  /// Builds the bridge and the controller and starts listening.
  Q_INVOKABLE void begin();
  /// The session every screen follows unless told another (set at start-up).
  static void setAppSession(SessionController* session);

  /// The stage's tap: sends, interrupts, unmutes or resumes by phase.
  Q_INVOKABLE void tap();
  Q_INVOKABLE void end();
  /// The window was hidden: voice mode pauses.
  Q_INVOKABLE void hidden();

 signals:
  void chatChanged();
  void sessionChanged();
  void viewChanged();
  /// Once: the screen closes; `errorText` is empty when nothing went wrong.
  void closeRequested(const QString& errorText);

 private:
  void onVoice();
  void onSession();

  QPointer<ChatController> chat_;
  QPointer<SessionController> session_;
  int generation_ = -1;
  ChatVoiceConversation* bridge_ = nullptr;
  VoiceModeController* voice_ = nullptr;
  bool closing_ = false;
};

}  // namespace tavro
