#pragma once
// The state of one creation workspace (CreationPreview.qml, as the side panel
// or the full-screen page): which creation it shows, followed in the chat
// state by its message key; the tab, the device frame and the file shown;
// the preview document and its reloads; and the download, copies and the
// way out to the system browser. The tab switches to the preview when the
// writing ends, unless the person picked a tab or a file meanwhile.

#include <QtQml/qqmlregistration.h>

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QStringList>
#include <optional>

#include "chat/creation_texts.h"
#include "models/creation.h"
#include "chat/chat_controller.h"
#include "chat/message_row_tracker.h"

class QQuickItem;

namespace tavro {

class ApiClient;

class CreationPreviewController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_MOC_INCLUDE("server_preview/server_preview_controller.h")
  // The meta-object code needs the item whole; this header only names it.
  Q_MOC_INCLUDE(<QQuickItem>)
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  /// The chat state the creation is read from (optional).
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The local key of the reply whose creation is shown.
  Q_PROPERTY(QString messageKey READ messageKey WRITE setMessageKey NOTIFY messageKeyChanged)
  /// A file to open in the Code tab at first and whenever fileRequest changes.
  Q_PROPERTY(QString fileToOpen READ fileToOpen WRITE setFileToOpen NOTIFY fileRequestChanged)
  /// Changed by the caller to ask again for fileToOpen.
  Q_PROPERTY(int fileRequest READ fileRequest WRITE setFileRequest NOTIFY fileRequestChanged)
  /// A creation is known.
  Q_PROPERTY(bool hasCreation READ hasCreation NOTIFY creationChanged)
  /// creationTitle of the creation.
  Q_PROPERTY(QString title READ title NOTIFY creationChanged)
  /// creationMeta of the creation.
  Q_PROPERTY(QString meta READ meta NOTIFY creationChanged)
  /// "Version N".
  Q_PROPERTY(QString versionText READ versionText NOTIFY creationChanged)
  /// The creation's version number; 0 without a creation.
  Q_PROPERTY(int version READ version NOTIFY creationChanged)
  /// The stack's key ("web", "react", …).
  Q_PROPERTY(QString stack READ stack NOTIFY creationChanged)
  /// The TavroIcon name of the creation's kind.
  Q_PROPERTY(QString kindGlyph READ kindGlyph NOTIFY creationChanged)
  /// The reply that makes it is still streaming.
  Q_PROPERTY(bool writing READ writing NOTIFY creationChanged)
  /// Web, React, Vue or Svelte.
  Q_PROPERTY(bool browserPreviewed READ browserPreviewed NOTIFY creationChanged)
  /// The server id of the reply (empty while only local).
  Q_PROPERTY(QString messageId READ messageId NOTIFY creationChanged)
  /// The workspace offers a server preview for this creation.
  Q_PROPERTY(bool serverPreviewAvailable READ serverPreviewAvailable NOTIFY creationChanged)
  /// The chat state's server preview controller.
  Q_PROPERTY(tavro::ServerPreviewController* serverPreview READ serverPreview NOTIFY chatChanged)
  /// The conversation open in the chat state.
  Q_PROPERTY(QString conversationId READ conversationId NOTIFY creationChanged)
  /// The Preview tab exists.
  Q_PROPERTY(bool hasPreviewTab READ hasPreviewTab NOTIFY creationChanged)
  /// The tab shown: a stored preview tab shows as code while there is none.
  Q_PROPERTY(tavro::CreationPreviewController::Tab shownTab READ shownTab NOTIFY tabChanged)
  Q_PROPERTY(tavro::CreationPreviewController::Device device READ device WRITE setDevice NOTIFY deviceChanged)
  /// The file shown in the Code tab; empty for none.
  Q_PROPERTY(QString shownPath READ shownPath NOTIFY selectionChanged)
  /// Its content.
  Q_PROPERTY(QString shownContent READ shownContent NOTIFY selectionChanged)
  /// The shown file is the one being written: the live tail view shows it.
  Q_PROPERTY(bool shownWriting READ shownWriting NOTIFY selectionChanged)
  /// TavroIcon name of the shown file's kind.
  Q_PROPERTY(QString shownGlyph READ shownGlyph NOTIFY selectionChanged)
  /// The path being written (only while writing).
  Q_PROPERTY(QString writingPath READ writingPath NOTIFY creationChanged)
  /// The project's paths in tree order (the compact file menu).
  Q_PROPERTY(QStringList sortedPaths READ sortedPaths NOTIFY creationChanged)
  /// "3 files · 2 KB".
  Q_PROPERTY(QString filesSummary READ filesSummary NOTIFY creationChanged)
  /// The preview document handed to the embedded page; empty for none.
  Q_PROPERTY(QString document READ document NOTIFY documentChanged)
  /// Grows with every (re)load of the document.
  Q_PROPERTY(int reloadToken READ reloadToken NOTIFY documentChanged)
  Q_PROPERTY(tavro::CreationPreviewController::Readiness readiness READ readiness NOTIFY documentChanged)
  /// The embedded page shows: the browser is ready and a document is stored.
  Q_PROPERTY(bool pageShown READ pageShown NOTIFY documentChanged)
  /// The run card's title.
  Q_PROPERTY(QString runTitle READ runTitle NOTIFY creationChanged)
  /// The commands that start the project on one's own computer; never run here.
  Q_PROPERTY(QStringList runCommands READ runCommands NOTIFY creationChanged)
  /// The run card's introduction.
  Q_PROPERTY(QString runIntro READ runIntro NOTIFY creationChanged)
  /// The run card mentions the store builds (web, React and Flutter).
  Q_PROPERTY(bool runStoreHint READ runStoreHint NOTIFY creationChanged)
  /// A zip download is in flight.
  Q_PROPERTY(bool downloading READ downloading NOTIFY downloadingChanged)

 public:
  /// Each tab names its area; QML maps them by value, never by position.
  enum class Tab { Preview, Code, Files };
  Q_ENUM(Tab)
  enum class Device { Desktop, Tablet, Phone };
  Q_ENUM(Device)
  enum class Readiness { Unknown, Ready, Unavailable };
  Q_ENUM(Readiness)

  explicit CreationPreviewController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  const QString& messageKey() const { return messageKey_; }
  void setMessageKey(const QString& key);
  const QString& fileToOpen() const { return fileToOpen_; }
  void setFileToOpen(const QString& path);
  int fileRequest() const { return fileRequest_; }
  void setFileRequest(int request);
  /// Shows this creation, as the caller would hand a new one (tests, no chat).
  void setCreation(const Creation& creation);
  /// The embedded browser's readiness as this view knows it (tests set it
  /// where no browser engine runs).
  void setReadiness(Readiness readiness);

  bool hasCreation() const { return creation_.has_value(); }
  const std::optional<Creation>& creation() const { return creation_; }
  QString title() const;
  QString meta() const;
  QString versionText() const;
  QString stack() const;
  QString kindGlyph() const;
  bool writing() const { return creation_ && creation_->live(); }
  int version() const { return creation_ ? creation_->version() : 0; }
  bool browserPreviewed() const;
  QString messageId() const;
  bool serverPreviewAvailable() const;
  ServerPreviewController* serverPreview() const;
  QString conversationId() const;
  bool hasPreviewTab() const;
  Tab tab() const { return tab_; }
  Tab shownTab() const;
  Device device() const { return device_; }
  void setDevice(Device device);
  QString shownPath() const;
  QString shownContent() const;
  bool shownWriting() const;
  QString shownGlyph() const;
  QString writingPath() const;
  QStringList sortedPaths() const;
  QString filesSummary() const;
  const QString& document() const { return document_; }
  int reloadToken() const { return reloadToken_; }
  Readiness readiness() const { return readiness_; }
  bool pageShown() const { return readiness_ == Readiness::Ready && !document_.isEmpty(); }
  bool downloading() const { return downloading_; }
  QString runTitle() const;
  QStringList runCommands() const;
  QString runIntro() const;
  bool runStoreHint() const;

  /// The person picked a tab.
  Q_INVOKABLE void pickTab(tavro::CreationPreviewController::Tab tab);
  /// The person picked (or something opened) a file: the Code tab on it.
  Q_INVOKABLE void openFile(const QString& path);
  /// Builds the document again and reloads the page, on the Preview tab.
  Q_INVOKABLE void reload() { load(true); }
  /// The embedded page could not be made: the browser is off for this run.
  Q_INVOKABLE void pageFailed();
  /// Downloads the project as a zip; `anchor` places a share sheet.
  Q_INVOKABLE void download(QQuickItem* anchor = nullptr, const QString& messageId = QString());
  /// The page without its policy, on the clipboard.
  Q_INVOKABLE void copyPage();
  /// The shown file on the clipboard.
  Q_INVOKABLE void copyFile();
  /// The page in the system browser.
  Q_INVOKABLE void openInBrowser();
  /// A navigation of the page was refused.
  Q_INVOKABLE void linkRefused();

  void classBegin() override { building_ = true; }
  void componentComplete() override;

 signals:
  void chatChanged();
  void messageKeyChanged();
  void fileRequestChanged();
  void creationChanged();
  void tabChanged();
  void deviceChanged();
  void selectionChanged();
  void documentChanged();
  void downloadingChanged();

 private:
  void follow();
  void show(std::optional<Creation> next);
  void firstPass();
  void load(bool switchToPreview);
  void setTab(Tab tab);
  void requestReadiness();
  std::optional<QString> selectedFile() const;
  QCoro::Task<> runDownload(QString messageId, std::optional<QRectF> origin);
  /// The publications' client, else the one set for tests.
  ApiClient* client() const;

  QPointer<ChatController> chat_;
  ApiClient* api_ = nullptr;
  QString messageKey_;
  /// The reply, followed in the open conversation's rows (with the rows before it).
  MessageRowTracker tracker_;
  QString fileToOpen_;
  int fileRequest_ = 0;
  std::optional<Creation> creation_;
  Tab tab_ = Tab::Preview;
  bool tabDecided_ = false;
  Device device_ = Device::Desktop;
  std::optional<QString> selected_;
  bool followWriter_ = true;
  bool switchWhenDone_ = true;
  bool firstPassDone_ = false;
  bool downloading_ = false;
  int reloadToken_ = 0;
  Readiness readiness_ = Readiness::Unknown;
  bool readinessAsked_ = false;
  bool building_ = false;
  QString document_;
};

}  // namespace tavro
