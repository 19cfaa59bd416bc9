#pragma once
// The composer's rules, read from the chat state's composer (`ComposerState`)
// and the few values of the chat state they need, when those change: which
// controls the action row shows, whether and how the send button sends, the
// guest's character counter, the placeholder, the tier pill, the research
// toggle, the attach menu and the account's web-search setting; and its
// actions: the key handler, send and stop, the attach menu's choices, dropped
// files, dictation into the text. It keeps no message state of its own: the
// text, attachments and flags live in the `ComposerState`. Composer.qml binds
// to it.

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QUrl>
#include <optional>

#include "api/api_error.h"
#include "chat/chat_controller.h"
#include "composer/composer_attach_menu.h"
#include "services/session_controller.h"

namespace tavro {

class ComposerDictation;

class ComposerController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The chat state written into.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The session: the account's capabilities and their saving.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The account may make creations: chooses the placeholder.
  Q_PROPERTY(bool creations READ creations WRITE setCreations NOTIFY creationsChanged)
  /// The text field's placeholder.
  Q_PROPERTY(QString placeholder READ placeholder NOTIFY placeholderChanged)
  /// The account is a guest.
  Q_PROPERTY(bool guest READ guest NOTIFY rowChanged)
  /// A message is being edited: the banner shows, the attach button does not.
  Q_PROPERTY(bool editing READ editing NOTIFY rowChanged)
  /// A message is being sent or its reply streams: the send button stops it.
  Q_PROPERTY(bool streaming READ streaming NOTIFY rowChanged)
  /// The attach button shows.
  Q_PROPERTY(bool attachShown READ attachShown NOTIFY rowChanged)
  /// The deep-research toggle shows.
  Q_PROPERTY(bool researchShown READ researchShown NOTIFY rowChanged)
  /// The active-connectors button may show (accounts only).
  Q_PROPERTY(bool connectorsShown READ connectorsShown NOTIFY rowChanged)
  /// The tier pill shows (accounts).
  Q_PROPERTY(bool tierShown READ tierShown NOTIFY rowChanged)
  /// The guest's character counter shows (from 80 % of the limit).
  Q_PROPERTY(bool counterShown READ counterShown NOTIFY rowChanged)
  /// The microphone shows: a dictation service reports itself available.
  Q_PROPERTY(bool micShown READ micShown NOTIFY rowChanged)
  /// The send button takes taps (always while streaming: it stops).
  Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY sendChanged)
  /// The send button's tooltip and accessible name.
  Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY sendChanged)
  /// "count / max" in the interface language's digits.
  Q_PROPERTY(QString counterText READ counterText NOTIFY counterChanged)
  /// The trimmed text is over the limit: the counter takes the danger colour.
  Q_PROPERTY(bool counterOver READ counterOver NOTIFY counterChanged)
  /// The counter's accessible text ("count of max characters").
  Q_PROPERTY(QString counterLabel READ counterLabel NOTIFY counterChanged)
  /// Research is on for the next message.
  Q_PROPERTY(bool researchOn READ researchOn NOTIFY researchChanged)
  /// The research toggle's tooltip (two or three lines).
  Q_PROPERTY(QString researchTooltip READ researchTooltip NOTIFY researchChanged)
  /// The current tier's name.
  Q_PROPERTY(QString tierLabel READ tierLabel NOTIFY tierChanged)
  /// The tier pill's accessible name.
  Q_PROPERTY(QString tierButtonLabel READ tierButtonLabel NOTIFY tierChanged)
  /// How many connectors are active (the connectors button's count).
  Q_PROPERTY(int connectorCount READ connectorCount NOTIFY connectorsChanged)
  /// The connectors button's tooltip.
  Q_PROPERTY(QString connectorsTooltip READ connectorsTooltip NOTIFY connectorsChanged)
  /// What the attach popover offers.
  Q_PROPERTY(tavro::ComposerAttachMenu attachMenu READ attachMenu NOTIFY attachMenuChanged)
  /// Dictation is listening.
  Q_PROPERTY(bool listening READ listening NOTIFY listeningChanged)
  /// The text field's document: a text put in from outside (a link's prompt)
  /// replaces the field's text as one edit, so that the field's undo brings
  /// back what the person had written.
  Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)

 public:
  /// An entry of the attach menu.
  enum class AttachChoice { Files, Photos, Camera, Media, Gallery, Youtube, Folder, WebSearch };
  Q_ENUM(AttachChoice)

  explicit ComposerController(QObject* parent = nullptr);
  ~ComposerController() override;

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  bool creations() const { return creations_; }
  void setCreations(bool creations);
  /// The dictation service (by default the shared one); tests give their own.
  void setDictation(ComposerDictation* dictation);
  QQuickTextDocument* document() const { return document_; }
  void setDocument(QQuickTextDocument* document);

  QString placeholder() const { return view_.placeholder; }
  bool guest() const { return view_.guest; }
  bool editing() const { return view_.editing; }
  bool streaming() const { return view_.streaming; }
  bool attachShown() const { return view_.attachShown; }
  bool researchShown() const { return view_.researchShown; }
  bool connectorsShown() const { return view_.connectorsShown; }
  bool tierShown() const { return view_.tierShown; }
  bool counterShown() const { return view_.counterShown; }
  bool micShown() const { return view_.micShown; }
  bool sendEnabled() const { return view_.sendEnabled; }
  QString sendLabel() const { return view_.sendLabel; }
  QString counterText() const { return view_.counterText; }
  bool counterOver() const { return view_.counterOver; }
  QString counterLabel() const { return view_.counterLabel; }
  bool researchOn() const { return view_.researchOn; }
  QString researchTooltip() const { return view_.researchTooltip; }
  QString tierLabel() const { return view_.tierLabel; }
  QString tierButtonLabel() const { return view_.tierButtonLabel; }
  int connectorCount() const { return view_.connectorCount; }
  QString connectorsTooltip() const { return view_.connectorsTooltip; }
  ComposerAttachMenu attachMenu() const { return view_.attachMenu; }
  bool listening() const { return view_.listening; }

  /// The guest's message limit: the usage record's, else 4000.
  qint64 characterLimit() const;
  /// The account's web-search switch as the composer may offer it; nothing
  /// for a guest, when the service turns web search off, or when the
  /// account's capabilities do not carry it.
  std::optional<bool> webSearchSetting() const;

  /// The field's key handler: true when the key is consumed (the field never
  /// sees it). Enter and keypad Enter without Shift are always consumed.
  Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat = false);
  /// Sends the composer text unless it is blank or an attachment is not uploaded.
  Q_INVOKABLE void send();
  Q_INVOKABLE void stop();
  /// The attach button: the guest's attachment sheet, else the attach menu.
  Q_INVOKABLE void openAttachMenu();
  /// Carries out an attach-menu choice.
  Q_INVOKABLE void choose(tavro::ComposerController::AttachChoice choice);
  /// Files dropped on the chat pane.
  Q_INVOKABLE void addDropped(const QList<QUrl>& files);
  Q_INVOKABLE void toggleResearch();
  /// The web-search entry: stores the opposite of the current setting.
  Q_INVOKABLE void toggleWebSearch();
  /// The microphone: stops listening, or starts dictation into the selection.
  Q_INVOKABLE void toggleDictation(int selectionStart, int selectionEnd);
  /// The popover's top over an overlay, or -1 when nothing is laid out.
  Q_INVOKABLE double popoverTop(double buttonTop, double buttonHeight, double overlayHeight) const;

 signals:
  void chatChanged();
  void sessionChanged();
  void creationsChanged();
  void placeholderChanged();
  void rowChanged();
  void sendChanged();
  void counterChanged();
  void researchChanged();
  void tierChanged();
  void connectorsChanged();
  void attachMenuChanged();
  void listeningChanged();
  void documentChanged();
  /// Open the attach popover on the attach button.
  void attachMenuRequested();
  /// Show the guest's attachment sheet (the attach button or a drop).
  void upsellRequested();
  /// A picker entry was chosen: the attachment pickers carry it out.
  void pickerRequested(tavro::ComposerController::AttachChoice choice);
  /// Dropped files to add to the attachments.
  void filesDropped(const QList<QUrl>& files);
  /// The text field should take the focus.
  void focusRequested();
  /// The caret goes here after dictated words, or after a text put in.
  void caretRequested(int position);
  /// A short message to show (dictation outcomes).
  void messageRequested(const QString& message);
  /// This platform cannot give folder access: explain it.
  void folderUnsupported();

 private:
  struct View {
    QString placeholder;
    bool guest = false;
    bool editing = false;
    bool streaming = false;
    bool attachShown = false;
    bool researchShown = false;
    bool connectorsShown = false;
    bool tierShown = false;
    bool counterShown = false;
    bool micShown = false;
    bool sendEnabled = false;
    QString sendLabel;
    QString counterText;
    bool counterOver = false;
    QString counterLabel;
    bool researchOn = false;
    QString researchTooltip;
    QString tierLabel;
    QString tierButtonLabel;
    int connectorCount = 0;
    QString connectorsTooltip;
    ComposerAttachMenu attachMenu;
    bool listening = false;
  };

  void refresh();
  /// Replaces the field's whole text with `text` as one undoable edit.
  void replaceFieldText(const QString& text);
  View compute() const;
  bool uploadsAllowed() const;
  bool workspaceOffered() const;
  ComposerAttachMenu menuNow() const;
  QCoro::Task<> openFolder();
  QCoro::Task<> saveWebSearch(bool on);
  QCoro::Task<> startDictation(int selectionStart, int selectionEnd);

  QPointer<ChatController> chat_;
  QPointer<QQuickTextDocument> document_;
  QPointer<SessionController> session_;
  QPointer<ComposerDictation> dictation_;
  /// Set once this composer started dictation.
  bool startedDictation_ = false;
  bool creations_ = true;
  std::optional<QString> editingKey_;
  View view_;
};

}  // namespace tavro
