/*
 * Turns each account operation into one call on the shared ApiClient and its JSON answer into a
 * record. The public methods are plain functions: they build path and body, start the client's
 * task and hand it to a small coroutine that awaits it, readAs for a record or ignoring for no
 * result. The export's bytes skip both and come straight from the client. The client's exceptions
 * pass through to whoever awaits.
 */
#include "api/account_api.h"

#include "api/api_client.h"

// As in auth_api.cpp: requests are built before a coroutine starts, and
// coroutines await named tasks only (GCC 12 and co_await temporaries).

namespace tavro {

namespace {

const QByteArray kGet("GET");
const QByteArray kPost("POST");
const QByteArray kPut("PUT");
const QByteArray kPatch("PATCH");
const QByteArray kDelete("DELETE");

// Null for absent, empty or blank text, otherwise the trimmed text: "  Nurse " is sent as "Nurse",
// "   " as null.
Json textOrNull(const std::optional<QString>& text) {
  if (!text) return nullptr;
  const QString trimmed = text->trimmed();
  return trimmed.isEmpty() ? Json(nullptr) : Json(toStd(trimmed));
}

/// The answer read into a record.
template <class T>
QCoro::Task<T> readAs(QCoro::Task<Json> call, T (*read)(const Json&)) {
  // If the call fails, the exception leaves here and read never runs.
  const Json answer = co_await std::move(call);
  co_return read(answer);
}

User userOf(const Json& answer) { return User::fromJson(field(answer, "user")); }

// Drops the answer but not a failure: awaiting the result still throws when the call did.
QCoro::Task<> ignoring(QCoro::Task<Json> call) { co_await std::move(call); }

}  // namespace

QCoro::Task<User> AccountApi::me() { return readAs(api_.request(kGet, QStringLiteral("/api/me")), &userOf); }

QCoro::Task<User> AccountApi::updateMe(Json changes) {
  return readAs(api_.request(kPatch, QStringLiteral("/api/me"), {.body = std::move(changes)}), &userOf);
}

QCoro::Task<User> AccountApi::updateLocale(std::optional<QString> language) {
  return updateMe(Json{{"locale", language ? Json(toStd(*language)) : Json(nullptr)}});
}

QCoro::Task<> AccountApi::changePassword(QString current, QString password, QString confirmation) {
  Json body{{"current_password", toStd(current)},
            {"password", toStd(password)},
            {"password_confirmation", toStd(confirmation)}};
  return ignoring(api_.request(kPut, QStringLiteral("/api/me/password"), {.body = std::move(body)}));
}

// The name is trimmed but stays a string, so a blank one is sent as "", while a blank display name
// or occupation becomes null.
Json AccountApi::onboardingBody(const OnboardingArgs& args) {
  return Json{{"name", toStd(args.name.trimmed())},
              {"display_name", textOrNull(args.displayName)},
              {"occupation", textOrNull(args.occupation)},
              {"accept_terms", args.acceptTerms},
              {"confirm_age", args.confirmAge},
              {"marketing_opt_in", args.marketingOptIn}};
}

QCoro::Task<User> AccountApi::completeOnboarding(OnboardingArgs args) {
  return readAs(api_.request(kPost, QStringLiteral("/api/me/onboarding"), {.body = onboardingBody(args)}), &userOf);
}

QCoro::Task<> AccountApi::revokeOtherSessions() {
  return ignoring(api_.request(kPost, QStringLiteral("/api/me/sessions/revoke")));
}

QCoro::Task<QByteArray> AccountApi::exportData() { return api_.download(QStringLiteral("/api/me/export")); }

QCoro::Task<> AccountApi::deleteAccount(std::optional<QString> password) {
  JsonRequestOptions options;
  // Leaving the body unset also leaves out the Content-Type header, which the client adds only for
  // a body.
  if (password) options.body = Json{{"password", toStd(*password)}};
  return ignoring(api_.request(kDelete, QStringLiteral("/api/me"), std::move(options)));
}

QCoro::Task<QList<ConnectedDevice>> AccountApi::devices() {
  // callJson passes on the decoded answer without the asMap step of request, so the reader gets
  // the top level in whatever shape it came.
  return readAs(api_.callJson(kGet, QStringLiteral("/api/me/devices")), &ConnectedDevice::listFromJson);
}

QCoro::Task<> AccountApi::signOutDevice(QString deviceId) {
  return ignoring(api_.callJson(kDelete, QStringLiteral("/api/me/devices/") + ApiClient::segment(deviceId)));
}

QCoro::Task<Usage> AccountApi::usage() { return readAs(api_.request(kGet, QStringLiteral("/api/usage")), &Usage::fromJson); }

QCoro::Task<Usage> AccountApi::useOfferedReset(QString resetId) {
  return readAs(api_.callJson(kPost, QStringLiteral("/api/usage/resets/") + ApiClient::segment(resetId) + "/use"),
                &Usage::fromJson);
}

QCoro::Task<AiFeatures> AccountApi::aiFeatures() {
  return readAs(api_.callJson(kGet, QStringLiteral("/api/ai/features")), &AiFeatures::fromJson);
}

}  // namespace tavro
