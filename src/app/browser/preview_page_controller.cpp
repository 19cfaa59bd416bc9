/*
 * Takes one embedded page from its properties to a loaded address. componentComplete picks the
 * profile, attachView sets up the view with its first address, and the first loading signal marks
 * the page as created. Until then changes to the properties are only stored; later ones to the
 * document, address or token queue a load, which runs if they differ from what was loaded.
 * Navigations the view requests go through allowNavigation, which compares them with ownAddress_,
 * so that is set before the view's url.
 */
#include "browser/preview_page_controller.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include "l10n/app_localizations.h"
#include "browser/browser_environment.h"
#include "platform/browser_preview_io.h"
#include "platform/local_network.h"
#include "platform/navigation_policy.h"
#include "browser/preview_document_store.h"
#include "browser/server_preview_request_guard.h"
#include "platform/browser_readiness.h"
#include "util/logging.h"
#include "util/off_thread.h"

namespace tavro {

namespace {

/// Settings of every embedded page: no windows, no clipboard, no file or
/// remote access from local content, nothing dropped turns into a
/// navigation, WebRTC on public interfaces only; every address of another
/// program goes through the page's navigation decision, which cancels it.
struct PageSetting {
  const char* name;
  QVariant value;
};

// The settings are set by name through Qt's property system, which returns false for a name the
// object does not declare. One such failure makes attachView give up on the page.
bool applyPageSettings(QObject* view) {
  auto* settings = view->property("settings").value<QObject*>();
  if (!settings) return false;
  const PageSetting table[] = {
      {"javascriptCanOpenWindows", false},
      {"javascriptCanAccessClipboard", false},
      {"javascriptCanPaste", false},
      {"allowWindowActivationFromJavaScript", false},
      {"localContentCanAccessFileUrls", false},
      {"localContentCanAccessRemoteUrls", false},
      {"navigateOnDropEnabled", false},
      {"focusOnNavigationEnabled", false},
      {"pluginsEnabled", false},
      {"webRTCPublicInterfacesOnly", true},
      {"unknownUrlSchemePolicy", QStringLiteral("AllowAllUnknownUrlSchemes")},
  };
  bool all = true;
  // setProperty stands before "&& all" so that the remaining settings are still applied after one
  // has failed.
  for (const PageSetting& setting : table) all = settings->setProperty(setting.name, setting.value) && all;
  return all;
}

}  // namespace

PreviewPageController::PreviewPageController(QObject* parent) : QObject(parent) {
  creationTimer_.setSingleShot(true);
  creationTimer_.setInterval(kCreationLimitMs);
  connect(&creationTimer_, &QTimer::timeout, this, [this] { fail(QStringLiteral("page non créée")); });
}

PreviewPageController::~PreviewPageController() {
  // The store belongs to the shared environment, not to this page, so the page's document would
  // stay in memory without this.
  if (documents_) documents_->releasePage(pageHost_);
}

bool PreviewPageController::fitsInline(const QString& document) {
  // A UTF-16 unit needs at most three UTF-8 bytes, so up to 466,666 units (1,399,998 bytes) fit
  // without converting the text. Longer text is converted and measured: 1,000,000 ASCII characters
  // still fit.
  if (document.size() * 3 <= kInlineLimit) return true;
  return document.toUtf8().size() <= kInlineLimit;
}

void PreviewPageController::setDocument(const QString& document) {
  if (document_ == document) return;
  document_ = document;
  emit documentChanged();
  scheduleLoad();
}

void PreviewPageController::setAddress(const QUrl& address) {
  if (address_ == address) return;
  address_ = address;
  emit addressChanged();
  scheduleLoad();
}

void PreviewPageController::setReloadToken(int token) {
  if (reloadToken_ == token) return;
  reloadToken_ = token;
  emit reloadTokenChanged();
  scheduleLoad();
}

// Queues no load. The guard picks the profile once, in componentComplete; a later change affects
// only the navigation rule, the refusal text and whether origins are allowed.
void PreviewPageController::setGuard(Guard guard) {
  if (guard_ == guard) return;
  guard_ = guard;
  emit guardChanged();
}

void PreviewPageController::setPrivateMode(bool privateMode) {
  if (privateMode_ == privateMode) return;
  privateMode_ = privateMode;
  emit privateModeChanged();
}

void PreviewPageController::componentComplete() {
  // The readiness decision does not load the engine to ask; the first page does.
  if (QString::fromLatin1(qWebEngineChromiumVersion()).isEmpty()) {
    failLater(QStringLiteral("runtime absent"));
    return;
  }
  BrowserEnvironment* environment = BrowserEnvironment::shared();
  if (!environment) {
    failLater(QStringLiteral("environnement absent"));
    return;
  }
  const auto kind =
      guard_ == Guard::Creation ? BrowserEnvironment::Kind::creation : BrowserEnvironment::Kind::serverPreview;
  profile_ = environment->profile(kind, privateMode_);
  documents_ = environment->documents(profile_);
  pageHost_ = PreviewDocumentStore::newPageHost();
  // Comes last because a view made in answer to this signal may call attachView at once, which
  // needs documents_ and pageHost_.
  emit profileChanged();
}

void PreviewPageController::attachView(QQuickItem* view) {
  // Ignores a second view, a view that comes after a failure, and one that comes before the
  // profile was chosen.
  if (!view || view_ || failed_ || !documents_) return;
  view_ = view;
  // Without the navigation decision, nothing may be shown.
  const bool decided = connect(view, SIGNAL(navigationRequested(QWebEngineNavigationRequest*)), this,
                               SLOT(onNavigationRequested(QWebEngineNavigationRequest*)));
  const bool followed =
      connect(view, SIGNAL(loadingChanged(QWebEngineLoadingInfo)), this, SLOT(onLoadingChanged(QWebEngineLoadingInfo)));
  if (!decided || !followed || !applyPageSettings(view)) {
    failLater(QStringLiteral("réglages de la page non appliqués"));
    return;
  }
  // The initial content: a document small enough to serve from memory, else
  // the address; a large document loads from its file once the page exists.
  std::optional<QUrl> initial;
  // A large document takes neither branch: the view opens about:blank and loadedDocument_ stays
  // unset, so needsLoad is true in pageCreated and load writes the file.
  if (!document_.isEmpty() && fitsInline(document_)) {
    loadedDocument_ = document_;
    initial = documents_->add(pageHost_, document_);
  } else if (document_.isEmpty() && !address_.isEmpty()) {
    initial = address_;
    allowOwnOrigin(address_);
  }
  // Records what this first load covers, so pageCreated loads again only for what changed while
  // the engine was starting.
  loadedToken_ = reloadToken_;
  loadedAddress_ = address_;
  setOwnAddress(initial);
  view->setProperty("url", initial.value_or(QUrl(QStringLiteral("about:blank"))));
  creationTimer_.start();
}

void PreviewPageController::viewFailed(const QString& reason) { failLater(reason); }

void PreviewPageController::onLoadingChanged(const QWebEngineLoadingInfo& info) {
  Q_UNUSED(info);
  // The loading status does not matter: even a failed load shows that the engine answered for the
  // view.
  if (!created_) pageCreated();
}

void PreviewPageController::pageCreated() {
  creationTimer_.stop();
  if (!view_ || failed_) return;
  created_ = true;
  emit createdChanged();
  // scheduleLoad drops changes made before creation, so this check is what picks them up.
  if (needsLoad()) load();
}

bool PreviewPageController::needsLoad() const {
  const bool sameDocument = document_.isEmpty() || loadedDocument_ == document_;
  return !(sameDocument && reloadToken_ == loadedToken_ && address_ == loadedAddress_);
}

void PreviewPageController::scheduleLoad() {
  // Properties set together from QML make one load.
  if (!created_ || loadScheduled_) return;
  loadScheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before loading so that a change made from here on can queue another load. The
        // check runs again because values may have gone back: A to B to A in one turn loads
        // nothing.
        loadScheduled_ = false;
        if (needsLoad()) load();
      },
      Qt::QueuedConnection);
}

void PreviewPageController::load() {
  if (!created_ || !view_) return;
  // The new number makes any file write still running for an earlier load out of date.
  const quint64 generation = ++generation_;
  loadedToken_ = reloadToken_;
  loadedAddress_ = address_;
  if (!document_.isEmpty()) {
    loadedDocument_ = document_;
    if (fitsInline(document_)) {
      // add returns a new address each time, so even a reload of the same text navigates to a new
      // url.
      const QUrl served = documents_->add(pageHost_, document_);
      setOwnAddress(served);
      navigate(served);
    } else {
      loadFromFile(document_, generation);
    }
    return;
  }
  if (address_.isEmpty()) return;
  if (!address_.isValid()) {
    qCDebug(lcBrowser) << "Navigateur intégré : chargement impossible : adresse illisible";
    return;
  }
  setOwnAddress(address_);
  allowOwnOrigin(address_);
  navigate(address_);
}

QCoro::Task<> PreviewPageController::loadFromFile(QString document, quint64 generation) {
  QPointer<PreviewPageController> self(this);
  // The worker gets its own copy of the text and touches no member. After the wait this object may
  // be gone, hence the use of self from there on.
  QCoro::Task<std::optional<QUrl>> writing =
      offThread([document = std::move(document)] { return creationPreviewFile(document); });
  const std::optional<QUrl> file = co_await std::move(writing);
  // The page went away or loaded something else during the write.
  if (!self || !self->view_ || self->generation_ != generation || !file) co_return;
  self->setOwnAddress(file);
  self->navigate(*file);
}

// Callers make sure view_ is set. A new reload token for an address already in the view ends in
// reload; any other address is set as the url.
void PreviewPageController::navigate(const QUrl& address) {
  if (view_->property("url").toUrl() == address)
    QMetaObject::invokeMethod(view_, "reload");
  else
    view_->setProperty("url", address);
}

void PreviewPageController::allowOwnOrigin(const QUrl& address) {
  if (guard_ != Guard::ServerPreview) return;
  // Runs before the view gets the address, so the request guard knows the origin when the page's
  // first requests arrive. It does nothing while no guard exists.
  if (BrowserEnvironment* environment = BrowserEnvironment::shared())
    if (ServerPreviewRequestGuard* requests = environment->requestGuard()) requests->allowOrigin(address);
}

void PreviewPageController::setOwnAddress(std::optional<QUrl> address) {
  ownAddress_ = std::move(address);
}

void PreviewPageController::onNavigationRequested(QWebEngineNavigationRequest* request) {
  if (allowNavigation(request->url(), request->isMainFrame()))
    request->accept();
  else
    request->reject();
}

// The order matters: an outside scheme is refused even if it is the page's own address. The own
// address then passes in the main frame only; a subframe asking for it is still judged by the
// guard's rule. An invalid address reaches the rules as an empty optional.
bool PreviewPageController::allowNavigation(const QUrl& address, bool mainFrame) {
  const std::optional<QUrl> readable = address.isValid() ? std::optional<QUrl>(address) : std::nullopt;
  // Never handed to another program, whoever owns the page.
  if (readable && isOutsideScheme(*readable)) {
    emit externalLinkBlocked(address, refusalMessage());
    return false;
  }
  if (mainFrame && isSameAddress(readable, ownAddress_)) return true;
  const bool allowed = guard_ == Guard::Creation ? creationNavigationAllowed(readable, mainFrame)
                                                 : serverPreviewNavigationAllowed(readable, mainFrame);
  if (!allowed) emit navigationRefused(address, refusalMessage());
  return allowed;
}

void PreviewPageController::consoleMessage(int level, const QString& message) {
  constexpr int kErrorLevel = 2;
  if (level != kErrorLevel) return;
  // A refusal made by the engine itself is read from its console error and reported with the same
  // signal as the others.
  if (const std::optional<QUrl> refused = navigationRefusedByEngine(message))
    emit navigationRefused(*refused, refusalMessage());
}

QString PreviewPageController::refusalMessage() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  return guard_ == Guard::Creation ? l10n.previewLinksDisabled() : l10n.serverPreviewLinkBlocked();
}

void PreviewPageController::fail(const QString& reason) {
  // Reports at most once, and not for a page that already works: a queued failure that arrives
  // after creation is dropped.
  if (failed_ || created_) return;
  failed_ = true;
  creationTimer_.stop();
  qCDebug(lcBrowser).noquote() << QStringLiteral("Navigateur intégré : ") + reason;
  markBrowserUnavailable();
  emit failed();
}

void PreviewPageController::failLater(const QString& reason) {
  // Queued, so failed() is emitted after the current call has returned, and dropped if the
  // controller is deleted first. Until it runs, failed_ is still false.
  QMetaObject::invokeMethod(this, [this, reason] { fail(reason); }, Qt::QueuedConnection);
}

}  // namespace tavro

#include "moc_preview_page_controller.cpp"
