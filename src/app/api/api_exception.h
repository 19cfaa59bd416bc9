#pragma once
// The one error of every call to the service.

#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "models/json.h"

namespace tavro {

/// Messages of form fields, in the order of the error body.
using FieldErrors = std::vector<std::pair<QString, QStringList>>;

/// Which catalog message tells the person about a failure, with its argument.
struct ApiErrorText {
  enum class Key {
    errorCaptivePortal,
    errorNetwork,  ///< `argument`: the base URL that did not answer
    errorInvalidResponse,
    turnstileCancelled,
    turnstileUnavailable,
    turnstileFailed,
    errorSessionExpired,
    errorNotFound,
    errorInvalidData,
    errorServer,
    errorUnexpected,  ///< `status`: the HTTP status
    ownText,          ///< `argument`: the service's own text, shown as it is
  };
  Key key = Key::errorUnexpected;
  QString argument;
  int status = 0;

  friend bool operator==(const ApiErrorText&, const ApiErrorText&) = default;
};

class AppLocalizations;

/// The text of a choice in the catalog's language (`ownText` as it is).
QString renderApiErrorText(const ApiErrorText& text, const AppLocalizations& l10n);

/// The named values of the general constructor.
struct ApiExceptionDetails {
  std::optional<QString> serverMessage;
  std::optional<QString> code;
  std::optional<QString> baseUrl;
  FieldErrors fieldErrors;
  Json body = Json::object();
};

class ApiException : public std::exception {
 public:
  using Details = ApiExceptionDetails;

  explicit ApiException(int statusCode, Details details = {});

  static ApiException network(const QString& baseUrl);
  static ApiException captivePortal(const QString& baseUrl);
  static ApiException invalidResponse(int statusCode);
  static ApiException turnstileCancelled();
  /// From a refusal: `body` is the decoded error body (anything; null when none).
  static ApiException fromResponse(int statusCode, const Json& body);

  int statusCode() const { return statusCode_; }
  const std::optional<QString>& serverMessage() const { return d_.serverMessage; }
  const std::optional<QString>& code() const { return d_.code; }
  const std::optional<QString>& baseUrl() const { return d_.baseUrl; }
  const FieldErrors& fieldErrors() const { return d_.fieldErrors; }
  const Json& body() const { return d_.body; }

  /// The first message of that field; nothing when it has none.
  std::optional<QString> fieldError(const QString& field) const;
  bool needsTurnstile() const;
  bool isCaptivePortal() const;
  /// 401 or 419: the session has signed out.
  bool endsSession() const { return statusCode_ == 401 || statusCode_ == 419; }
  bool hasCode(const char* code) const;

  /// Which text the person sees for this failure.
  ApiErrorText userText() const;
  /// That text in the catalog's language.
  QString message(const AppLocalizations& l10n) const;
  /// That text in the interface language (the installed catalog scope).
  QString message() const;

  /// "ApiException(<status>, <code>, <server message>)", absent values as null.
  QString toString() const;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int statusCode_;
  Details d_;
  std::string what_;
};

}  // namespace tavro
