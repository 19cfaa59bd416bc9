/*
 * Runs a connector authorization for one chat state and reports its end to the pages. pendingKey_
 * is both what pages show and the lock that keeps a second run out. run() has the browser step
 * yield a code, trades it through ConnectorApi, then clears the key and emits ended(). A cancel
 * works through two channels, a flag for the time the address is being fetched and the auth's own
 * cancel for the browser wait.
 */
#include "connectors/connector_authorization.h"

#include <QGuiApplication>
#include <algorithm>
#include <memory>

#include "api/api_exception.h"
#include "api/connector_api.h"
#include "chat/conversation_list_controller.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"

namespace tavro {

namespace {

// The address source of a run, which answers nothing (no browser step) when
// the person cancelled while the address was being asked for.
QCoro::Task<std::optional<QString>> connectorAddressUnlessCancelled(ConnectorAuth::ObtainUrl inner,
                                                                     std::shared_ptr<const bool> cancelled,
                                                                     QString returnAddress, QString challenge) {
  QCoro::Task<std::optional<QString>> obtaining = inner(std::move(returnAddress), std::move(challenge));
  std::optional<QString> address = co_await std::move(obtaining);
  // Read after the address arrives, because there is no browser wait to wake before that.
  // Answering nothing makes authorize() return without opening the browser.
  if (*cancelled) co_return std::nullopt;
  co_return address;
}

}  // namespace

ConnectorAuthorization* ConnectorAuthorization::of(ConversationListController* conversations) {
  if (!conversations) return nullptr;
  if (auto* found = conversations->findChild<ConnectorAuthorization*>(QStringLiteral("connectorAuthorization"),
                                                             Qt::FindDirectChildrenOnly))
    return found;
  return new ConnectorAuthorization(conversations);
}

ConnectorAuthorization::ConnectorAuthorization(ConversationListController* conversations)
    : QObject(conversations), conversations_(conversations) {
  // of() finds the existing object by this name; if the two differed, every call would make
  // another one.
  setObjectName(QStringLiteral("connectorAuthorization"));
}

void ConnectorAuthorization::follow(QObject* page) {
  // Destroyed pages have turned into null pointers and are dropped here.
  pages_.removeAll(nullptr);
  if (page && !pages_.contains(page)) pages_.append(page);
}

bool ConnectorAuthorization::followed() const {
  return std::any_of(pages_.cbegin(), pages_.cend(), [](const QPointer<QObject>& page) { return !page.isNull(); });
}

void ConnectorAuthorization::setPendingKey(const QString& key) {
  if (pendingKey_ == key) return;
  pendingKey_ = key;
  emit pendingKeyChanged();
}

void ConnectorAuthorization::cancel() {
  if (pendingKey_.isEmpty()) return;
  if (cancelled_) *cancelled_ = true;
  if (const std::shared_ptr<const ConnectorAuth> auth = connectorAuth) auth->cancel();
}

QCoro::Task<bool> ConnectorAuthorization::run(QString key, QString successText, ConnectorAuth::ObtainUrl obtainUrl) {
  // A run asked for while another is pending returns false at once, with no signal and no notice.
  if (!conversations_ || !pendingKey_.isEmpty()) co_return false;
  ApiClient* client = &conversations_->api();
  QPointer<ConnectorAuthorization> self(this);
  const AppLocalizations& l10n = AppLocalizations::of();
  BrowserLandingPage page({.title = l10n.connectorsBrowserDoneTitle(),
                           .message = l10n.connectorsBrowserDoneBody(),
                           .rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft,
                           .language = l10n.localeName()});
  // Set before the first suspension, so no other run can slip in.
  setPendingKey(key);
  // A fresh flag for each run: a cancel of an earlier one cannot carry over.
  cancelled_ = std::make_shared<bool>(false);
  ConnectorAuth::ObtainUrl guarded = [inner = std::move(obtainUrl), cancelled = std::shared_ptr<const bool>(cancelled_)](
                                         QString returnAddress, QString challenge) {
    // The coroutine takes its arguments by value and so owns copies, independent of this lambda's
    // lifetime.
    return connectorAddressUnlessCancelled(inner, cancelled, std::move(returnAddress), std::move(challenge));
  };
  // Holds the instance for the whole run, even if the global one is replaced meanwhile.
  const std::shared_ptr<const ConnectorAuth> auth = connectorAuth;
  bool ok = false;
  QString outcome;
  try {
    QCoro::Task<std::optional<ConnectorAuthCode>> authorizing = auth->authorize(std::move(page), std::move(guarded));
    const std::optional<ConnectorAuthCode> code = co_await std::move(authorizing);
    if (code) {
      QCoro::Task<> exchange = ConnectorApi(*client).completeConnector(code->code, code->verifier);
      co_await std::move(exchange);
      ok = true;
      outcome = successText;
    }
  } catch (const ConnectorAuthException&) {
    outcome = AppLocalizations::of().connectorsFailed();
  } catch (const ApiException& e) {
    // For 401 and 419 the outcome stays empty: no notice comes from here, but ended() still
    // reports false.
    if (e.statusCode() != 401 && e.statusCode() != 419) outcome = AppLocalizations::of().actionFailed(e.message());
  } catch (...) {
    if (self) {
      self->setPendingKey(QString());
      emit self->ended(key, false);
    }
    throw;
  }
  // The trade may have succeeded although this object is gone, so the result is still returned.
  if (!self) co_return ok;
  if (!outcome.isEmpty() && followed()) NoticeController::instance()->inform(outcome);
  // Cleared before ended(), so a page reacting to the signal sees no pending row and may start a
  // new run.
  setPendingKey(QString());
  emit ended(key, ok);
  co_return ok;
}

}  // namespace tavro

#include "moc_connector_authorization.cpp"
