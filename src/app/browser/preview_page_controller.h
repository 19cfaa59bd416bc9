#pragma once
// The logic of one embedded page (widgets/PreviewPage.qml): what the page
// shows (a document, served by the program or from a file when large, or an
// address), when it loads again, which navigations it may make, and how a
// page that cannot be made reports it. The QML view only hosts the engine's
// view and hands it over with attachView.

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QtQml/qqmlregistration.h>
#include <QtWebEngineQuick/QQuickWebEngineProfile>
#include <optional>

namespace tavro {

class PreviewDocumentStore;

class PreviewPageController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT

  /// A complete HTML document to show; empty: none.
  Q_PROPERTY(QString document READ document WRITE setDocument NOTIFY documentChanged)
  /// The address to show when there is no document.
  Q_PROPERTY(QUrl address READ address WRITE setAddress NOTIFY addressChanged)
  /// Any change loads the page again.
  Q_PROPERTY(int reloadToken READ reloadToken WRITE setReloadToken NOTIFY reloadTokenChanged)
  /// The owner's rule for navigations other than to the page's own address.
  Q_PROPERTY(Guard guard READ guard WRITE setGuard NOTIFY guardChanged)
  /// Private browsing; counts only when the page view is made.
  Q_PROPERTY(bool privateMode READ privateMode WRITE setPrivateMode NOTIFY privateModeChanged)
  /// The profile to make the page view in; null while it must not be made.
  Q_PROPERTY(QQuickWebEngineProfile* profile READ profile NOTIFY profileChanged)
  /// The engine answered for the page view.
  Q_PROPERTY(bool created READ created NOTIFY createdChanged)

 public:
  enum class Guard {
    /// creationNavigationAllowed; refusals say previewLinksDisabled.
    Creation,
    /// serverPreviewNavigationAllowed; refusals say serverPreviewLinkBlocked.
    ServerPreview,
  };
  Q_ENUM(Guard)

  /// The longest wait for the engine to answer for a new page view.
  static constexpr int kCreationLimitMs = 15000;
  /// Documents up to this many UTF-8 bytes are served from memory.
  static constexpr qsizetype kInlineLimit = 1400000;

  explicit PreviewPageController(QObject* parent = nullptr);
  ~PreviewPageController() override;

  /// Served from memory (not from a file): at most kInlineLimit UTF-8 bytes,
  /// counted only past kInlineLimit / 3 UTF-16 units.
  static bool fitsInline(const QString& document);

  QString document() const { return document_; }
  void setDocument(const QString& document);
  QUrl address() const { return address_; }
  void setAddress(const QUrl& address);
  int reloadToken() const { return reloadToken_; }
  void setReloadToken(int token);
  Guard guard() const { return guard_; }
  void setGuard(Guard guard);
  bool privateMode() const { return privateMode_; }
  void setPrivateMode(bool privateMode);
  QQuickWebEngineProfile* profile() const { return profile_; }
  /// What the page loaded: the document's address, its file or the address.
  QUrl ownAddressUrl() const { return ownAddress_.value_or(QUrl()); }
  bool created() const { return created_; }

  /// The engine's view for this page, made by the QML view in `profile`.
  Q_INVOKABLE void attachView(QQuickItem* view);
  /// The QML view could not make the engine's view.
  Q_INVOKABLE void viewFailed(const QString& reason);
  /// A message of the page's console (level 2: error).
  Q_INVOKABLE void consoleMessage(int level, const QString& message);

  /// Whether the page may navigate there; tells the owner of every refusal.
  bool allowNavigation(const QUrl& address, bool mainFrame);

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void documentChanged();
  void addressChanged();
  void reloadTokenChanged();
  void guardChanged();
  void privateModeChanged();
  void profileChanged();
  void createdChanged();
  /// A navigation was refused; the message is the owner's catalog text.
  void navigationRefused(const QUrl& address, const QString& message);
  /// The page tried to hand an address to another program; nothing was started.
  void externalLinkBlocked(const QUrl& address, const QString& message);
  /// The page could not be made; the embedded browser is off for the run.
  void failed();

 private slots:
  void onNavigationRequested(QWebEngineNavigationRequest* request);
  void onLoadingChanged(const QWebEngineLoadingInfo& info);

 private:
  void pageCreated();
  bool needsLoad() const;
  void scheduleLoad();
  void load();
  QCoro::Task<> loadFromFile(QString document, quint64 generation);
  void navigate(const QUrl& address);
  void setOwnAddress(std::optional<QUrl> address);
  void allowOwnOrigin(const QUrl& address);
  QString refusalMessage() const;
  void fail(const QString& reason);
  void failLater(const QString& reason);

  QString document_;
  QUrl address_;
  int reloadToken_ = 0;
  Guard guard_ = Guard::Creation;
  bool privateMode_ = true;

  QQuickWebEngineProfile* profile_ = nullptr;
  PreviewDocumentStore* documents_ = nullptr;
  QString pageHost_;
  QPointer<QQuickItem> view_;
  QTimer creationTimer_;
  bool created_ = false;
  bool failed_ = false;
  bool loadScheduled_ = false;
  quint64 generation_ = 0;

  std::optional<QString> loadedDocument_;
  int loadedToken_ = 0;
  QUrl loadedAddress_;
  std::optional<QUrl> ownAddress_;
};

}  // namespace tavro
