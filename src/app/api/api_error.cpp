/*
 * Turns a failed call into a value that a screen can show, and runs a screen's call so that its
 * failure ends in a callback. `reportFailure` awaits the task, catches an ApiException and passes
 * on the value made by `ApiError::from`. The kind follows from the text key that the exception
 * chooses, so the kind and the message agree.
 */
#include "api/api_error.h"

#include "api/api_exception.h"

namespace tavro {

namespace {

ApiError::Kind errorKindOf(const ApiException& error) {
  using Key = ApiErrorText::Key;
  using Kind = ApiError::Kind;
  switch (error.userText().key) {
    case Key::errorCaptivePortal: return Kind::captivePortal;
    case Key::errorNetwork: return Kind::network;
    case Key::errorInvalidResponse: return Kind::invalidResponse;
    case Key::turnstileCancelled:
    case Key::turnstileUnavailable:
    case Key::turnstileFailed: return Kind::humanCheck;
    case Key::errorSessionExpired: return Kind::sessionExpired;
    case Key::errorNotFound: return Kind::notFound;
    case Key::errorInvalidData: return Kind::invalidData;
    case Key::errorServer: return Kind::server;
    case Key::errorUnexpected: return Kind::other;
    // A 422 with its own message gets here and becomes invalidData; a 409 with one becomes other.
    case Key::ownText: break;
  }
  // The service's own text: the status tells the kind.
  if (error.needsTurnstile() || error.hasCode("turnstile_unavailable")) return Kind::humanCheck;
  if (error.statusCode() == 422) return Kind::invalidData;
  return Kind::other;
}

}  // namespace

ApiError ApiError::from(const ApiException& error) {
  ApiError out;
  out.message_ = error.message();
  out.kind_ = errorKindOf(error);
  out.code_ = error.code().value_or(QString());
  out.status_ = error.statusCode();
  return out;
}

QCoro::Task<bool> reportFailure(QCoro::Task<> call, QPointer<QObject> owner,
                                std::function<void(const ApiError&, const ApiException&)> report) {
  // Empty after the wait means success.
  std::optional<ApiException> refused;
  try {
    co_await std::move(call);
  } catch (const ApiException& error) {
    refused = error;
  }
  if (!refused) co_return true;
  // `owner` is tested after the wait because it may be destroyed while the call runs. The result
  // is false even when nothing was reported, so false does not prove that the person saw a
  // message.
  if (!refused->endsSession() && owner) report(ApiError::from(*refused), *refused);
  co_return false;
}

// Adapts a one-argument callback to the overload above by dropping the exception.
QCoro::Task<bool> reportFailure(QCoro::Task<> call, QPointer<QObject> owner,
                                std::function<void(const ApiError&)> report) {
  return reportFailure(std::move(call), std::move(owner),
                       [report = std::move(report)](const ApiError& error, const ApiException&) { report(error); });
}

}  // namespace tavro

#include "moc_api_error.cpp"
