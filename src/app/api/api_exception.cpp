/*
 * Builds the error of a failed API call and chooses the text that tells the person about it. The
 * factories set a status and a code, where status 0 means that no usable answer from the service
 * arrived; `fromResponse` reads both from a refusal. `userText` turns these into a catalog key or
 * the service's own words, and `renderApiErrorText` makes the final string. Both the message and
 * the kind of an ApiError rest on that key.
 */
#include "api/api_exception.h"

#include "l10n/app_localizations.h"

namespace tavro {

namespace {

QString orNull(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }

// Accepts a list or a single value per field: {"age":"Required"} gives "age" a list of one
// message. Anything but an object gives no field errors.
FieldErrors readFieldErrors(const Json& errors) {
  FieldErrors out;
  if (!errors.is_object()) return out;
  for (const auto& [key, value] : errors.items()) {
    const QString name = fromStd(key);
    out.emplace_back(name, value.is_array() ? asStringList(value) : QStringList{textForm(value)});
  }
  return out;
}

}  // namespace

ApiException::ApiException(int statusCode, Details details) : statusCode_(statusCode), d_(std::move(details)) {
  // Keeps the body an object, so readers of it need no type check.
  if (!d_.body.is_object()) d_.body = Json::object();
  // Comes last because `toString` reads the status and the details.
  what_ = toStd(toString());
}

ApiException ApiException::network(const QString& baseUrl) {
  return ApiException(0, {.code = QStringLiteral("network"), .baseUrl = baseUrl});
}

// Shares status 0 with `network`, so `withFailover` tries another mirror for it too; the code
// alone tells the two apart.
ApiException ApiException::captivePortal(const QString& baseUrl) {
  return ApiException(0, {.code = QStringLiteral("captive_portal"), .baseUrl = baseUrl});
}

// Keeps the status received, such as 200, so `withFailover` does not repeat a call that was
// answered.
ApiException ApiException::invalidResponse(int statusCode) {
  return ApiException(statusCode, {.code = QStringLiteral("invalid_response")});
}

// 499 is set here, not received; being nonzero, it keeps a cancelled check from being treated as a
// lost connection.
ApiException ApiException::turnstileCancelled() {
  return ApiException(499, {.code = QStringLiteral("turnstile_cancelled")});
}

ApiException ApiException::fromResponse(int statusCode, const Json& decoded) {
  Json body = asMap(decoded);
  Details d;
  d.fieldErrors = readFieldErrors(field(body, "errors"));
  d.serverMessage = asStringOrNull(field(body, "message"));
  d.code = asStringOrNull(field(body, "code"));
  // The body is moved last, after the fields above have been read from it.
  d.body = std::move(body);
  return ApiException(statusCode, std::move(d));
}

// The first entry of that name decides; an empty message list gives nothing.
std::optional<QString> ApiException::fieldError(const QString& name) const {
  for (const auto& [key, messages] : d_.fieldErrors) {
    if (key == name) return messages.isEmpty() ? std::nullopt : std::optional<QString>(messages.first());
  }
  return std::nullopt;
}

bool ApiException::hasCode(const char* code) const { return d_.code && *d_.code == QLatin1String(code); }

bool ApiException::needsTurnstile() const { return hasCode("turnstile_required") || hasCode("turnstile_failed"); }

bool ApiException::isCaptivePortal() const { return hasCode("captive_portal"); }

// The order of the tests matters: specific codes come before the status ranges, so a 503 with
// "turnstile_unavailable" speaks of the human check and not of a server error.
ApiErrorText ApiException::userText() const {
  using Key = ApiErrorText::Key;
  const auto own = [](const QString& text) { return ApiErrorText{Key::ownText, text}; };
  // Must precede the test for status 0, which would otherwise report a sign-in page as a network
  // failure.
  if (isCaptivePortal()) return {Key::errorCaptivePortal};
  if (statusCode_ == 0) return {Key::errorNetwork, d_.baseUrl.value_or(QString())};
  if (hasCode("invalid_response")) return {Key::errorInvalidResponse};
  if (hasCode("turnstile_cancelled")) return {Key::turnstileCancelled};
  if (hasCode("turnstile_unavailable"))
    return d_.serverMessage ? own(*d_.serverMessage) : ApiErrorText{Key::turnstileUnavailable};
  if (needsTurnstile()) return d_.serverMessage ? own(*d_.serverMessage) : ApiErrorText{Key::turnstileFailed};
  if (endsSession()) return {Key::errorSessionExpired};
  if (statusCode_ == 404) return {Key::errorNotFound};
  // The first field's first message wins over the general one: "Too short" for a field is shown
  // rather than "Invalid data" for the whole form. If the first field's list is empty, later
  // fields are not searched.
  if (statusCode_ == 422) {
    if (!d_.fieldErrors.empty() && !d_.fieldErrors.front().second.isEmpty())
      return own(d_.fieldErrors.front().second.first());
    return d_.serverMessage ? own(*d_.serverMessage) : ApiErrorText{Key::errorInvalidData};
  }
  // Precedes the service's own message, so a plain 500 shows the catalog text even when its body
  // has one.
  if (statusCode_ >= 500) return {Key::errorServer};
  if (d_.serverMessage) return own(*d_.serverMessage);
  // A 409 without a message ends here, with 409 passed on for the text.
  return {Key::errorUnexpected, QString(), statusCode_};
}

QString renderApiErrorText(const ApiErrorText& text, const AppLocalizations& l10n) {
  using Key = ApiErrorText::Key;
  switch (text.key) {
    case Key::errorCaptivePortal: return l10n.errorCaptivePortal();
    case Key::errorNetwork: return l10n.errorNetwork(text.argument);
    case Key::errorInvalidResponse: return l10n.errorInvalidResponse();
    case Key::turnstileCancelled: return l10n.turnstileCancelled();
    case Key::turnstileUnavailable: return l10n.turnstileUnavailable();
    case Key::turnstileFailed: return l10n.turnstileFailed();
    case Key::errorSessionExpired: return l10n.errorSessionExpired();
    case Key::errorNotFound: return l10n.errorNotFound();
    case Key::errorInvalidData: return l10n.errorInvalidData();
    case Key::errorServer: return l10n.errorServer();
    case Key::errorUnexpected: return l10n.errorUnexpected(text.status);
    case Key::ownText: break;
  }
  // For `ownText` the argument is the whole message, returned untranslated.
  return text.argument;
}

QString ApiException::message(const AppLocalizations& l10n) const { return renderApiErrorText(userText(), l10n); }

QString ApiException::message() const { return message(AppLocalizations::of()); }

QString ApiException::toString() const {
  // The two texts go into one `arg` call, so a "%3" inside the code is not taken for a
  // placeholder. A 404 without code or message gives "ApiException(404, null, null)".
  return QStringLiteral("ApiException(%1, %2, %3)").arg(statusCode_).arg(orNull(d_.code), orNull(d_.serverMessage));
}

}  // namespace tavro
