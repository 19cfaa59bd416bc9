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

QCoro::Task<> reportFailure(QCoro::Task<> call, QPointer<QObject> owner, std::function<void(const ApiError&)> report) {
  std::optional<ApiError> failure;
  try {
    co_await std::move(call);
  } catch (const ApiException& error) {
    if (!error.endsSession()) failure = ApiError::from(error);
  }
  if (failure && owner) report(*failure);
}

}  // namespace tavro
