#pragma once
// What one server preview pane shows, read from the session's
// ServerPreviewController: the view of the phase, its texts and which buttons
// work. The pane attaches while it exists, reports whether it is on screen
// and whether its window is shown, and asks for the reply it shows.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "server_preview/server_preview_controller.h"

namespace tavro {

class ServerPreviewPaneController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT

  /// The session's preview controller.
  Q_PROPERTY(tavro::ServerPreviewController* controller READ controller WRITE setController NOTIFY controllerChanged)
  /// The conversation the workspace belongs to; empty: none.
  Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY conversationIdChanged)
  /// The reply whose files the creation holds; empty: none.
  Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY messageIdChanged)
  /// The reply is still being written.
  Q_PROPERTY(bool writing READ writing WRITE setWriting NOTIFY writingChanged)
  /// The pane is on screen (not kept offstage).
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
  /// Its window is shown and not minimised.
  Q_PROPERTY(bool foreground READ foreground WRITE setForeground NOTIFY foregroundChanged)

  // Everything below follows the controller and changes together (viewChanged).
  /// The one view to show.
  Q_PROPERTY(View view READ view NOTIFY viewChanged)
  /// The address the live view shows.
  Q_PROPERTY(QUrl url READ url NOTIFY viewChanged)
  /// Grows when the page must load again.
  Q_PROPERTY(int reloadCount READ reloadCount NOTIFY viewChanged)
  /// The launch, retry and relaunch buttons work.
  Q_PROPERTY(bool canLaunch READ canLaunch NOTIFY viewChanged)
  Q_PROPERTY(bool canRelaunch READ canRelaunch NOTIFY viewChanged)
  /// The refused notice offers to try again.
  Q_PROPERTY(bool canRetryRefusal READ canRetryRefusal NOTIFY viewChanged)
  /// An action is in flight.
  Q_PROPERTY(bool busy READ busy NOTIFY viewChanged)
  /// A restart is in flight.
  Q_PROPERTY(bool restarting READ restarting NOTIFY viewChanged)
  /// The step label of a starting session.
  Q_PROPERTY(QString stepText READ stepText NOTIFY viewChanged)
  /// The toolbar's title: the mode, then the language.
  Q_PROPERTY(QString modeTitle READ modeTitle NOTIFY viewChanged)
  /// "terminal", "desktop" or "web".
  Q_PROPERTY(QString modeKey READ modeKey NOTIFY viewChanged)
  /// The usage: paid with credits, or the free minutes left.
  Q_PROPERTY(QString usageText READ usageText NOTIFY viewChanged)
  /// The mode's hint; empty for web.
  Q_PROPERTY(QString hintText READ hintText NOTIFY viewChanged)
  /// The update banner's text; empty when the session is not being updated.
  Q_PROPERTY(QString updateText READ updateText NOTIFY viewChanged)
  /// The sentence of the refused or stopped notice, or of the failure.
  Q_PROPERTY(QString messageText READ messageText NOTIFY viewChanged)
  /// "Code: …" of a failure with an error; empty otherwise.
  Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY viewChanged)
  /// The banner of a failed sync or restart; empty when none.
  Q_PROPERTY(QString actionErrorText READ actionErrorText NOTIFY viewChanged)
  /// One sentence per known warning, in order.
  Q_PROPERTY(QStringList warningTexts READ warningTexts NOTIFY viewChanged)
  /// The log lines joined by line feeds.
  Q_PROPERTY(QString logText READ logText NOTIFY viewChanged)
  Q_PROPERTY(bool hasLog READ hasLog NOTIFY viewChanged)

 public:
  enum class View { Pending, Invitation, Machine, Starting, Live, Failed, Stopped, Refused };
  Q_ENUM(View)

  /// The toolbar shows the usage from this width on.
  static constexpr qreal kUsageMinWidth = 560;

  explicit ServerPreviewPaneController(QObject* parent = nullptr);
  ~ServerPreviewPaneController() override;

  ServerPreviewController* controller() const { return controller_; }
  void setController(ServerPreviewController* controller);
  QString conversationId() const { return conversationId_; }
  void setConversationId(const QString& id);
  QString messageId() const { return messageId_; }
  void setMessageId(const QString& id);
  bool writing() const { return writing_; }
  void setWriting(bool writing);
  bool shown() const { return shown_; }
  void setShown(bool shown);
  bool foreground() const { return foreground_; }
  void setForeground(bool foreground);

  View view() const;
  QUrl url() const;
  int reloadCount() const;
  bool canLaunch() const { return !messageId_.isEmpty(); }
  bool canRelaunch() const { return canLaunch() && !writing_; }
  bool canRetryRefusal() const;
  bool busy() const;
  bool restarting() const;
  QString stepText() const;
  QString modeTitle() const;
  QString modeKey() const;
  QString usageText() const;
  QString hintText() const;
  QString updateText() const;
  QString messageText() const;
  QString errorDetail() const;
  QString actionErrorText() const;
  QStringList warningTexts() const;
  QString logText() const;
  bool hasLog() const;

  /// Whether the toolbar at that width shows the usage.
  Q_INVOKABLE bool showsUsage(qreal width) const { return usageFits(width); }
  static bool usageFits(qreal width) { return width >= kUsageMinWidth; }

  Q_INVOKABLE void launch();
  Q_INVOKABLE void stop();
  Q_INVOKABLE void restart();
  Q_INVOKABLE void reload();
  /// The action-error banner's retry: restart or the last sync.
  Q_INVOKABLE void retryAction();
  Q_INVOKABLE void dismissError();
  /// Puts the log on the clipboard; `Notices` says so.
  Q_INVOKABLE void copyLog();
  /// Opens the address in the system browser; `Notices` says so when that failed.
  Q_INVOKABLE void openInBrowser();

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void controllerChanged();
  void conversationIdChanged();
  void messageIdChanged();
  void writingChanged();
  void shownChanged();
  void foregroundChanged();
  void viewChanged();

 private:
  std::optional<QString> conversation() const;
  void scheduleShow();
  const ServerPreview* record() const;

  QPointer<ServerPreviewController> controller_;
  QString conversationId_;
  QString messageId_;
  bool writing_ = false;
  bool shown_ = true;
  bool foreground_ = true;
  bool complete_ = false;
};

}  // namespace tavro
