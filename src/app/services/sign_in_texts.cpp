/*
 * Chooses the text a signed-out screen shows for a failed call, an ended session or a malformed
 * e-mail address, and finds the address of a legal page. Error texts go from the specific to the
 * general, ending in a fallback, so an unknown code still gets a text. The functions keep no state
 * of their own; startGuestSession is the one that waits, and it passes a caught ApiException
 * through guestStartError.
 */
#include "services/sign_in_texts.h"

#include <QHash>
#include <QRegularExpression>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "services/locale_controller.h"
#include "util/links.h"

namespace tavro {

QString authErrorText(const AppLocalizations& l10n, const ApiException& error) {
  const int status = error.statusCode();
  // Status 0 and statuses from 500 up skip the service's own words: a 503 that carries a message
  // still ends in error.message(l10n). A 400 with a blank message and the code invalid_code gets
  // the catalog's text for that code, and with an unlisted code it falls through to the last line.
  if (status != 0 && status < 500 && !error.hasCode("invalid_response")) {
    if (error.serverMessage() && !error.serverMessage()->trimmed().isEmpty()) return *error.serverMessage();
    if (error.hasCode("invalid_code")) return l10n.authErrorInvalidCode();
    if (error.hasCode("expired_code")) return l10n.authErrorExpiredCode();
    if (error.hasCode("too_many_attempts")) return l10n.authErrorTooManyAttempts();
    if (error.hasCode("too_many_codes")) return l10n.authErrorTooManyCodes();
  }
  return error.message(l10n);
}

GuestStartError guestStartError(const AppLocalizations& l10n, const ApiException& error) {
  if (!error.hasCode("too_many_guests")) return {error.message(l10n), false};
  const std::optional<QString>& own = error.serverMessage();
  // A blank message counts as none, and the flag is true whichever text is chosen.
  return {own && !own->trimmed().isEmpty() ? *own : l10n.tooManyGuests(), true};
}

QCoro::Task<std::optional<GuestStartError>> startGuestSession(SessionController& session) {
  std::optional<GuestStartError> failure;
  try {
    QCoro::Task<> starting = session.continueAsGuestTask();
    co_await std::move(starting);
  } catch (const ApiException& error) {
    // Only ApiException becomes a result; an exception of another type passes through the task to
    // whoever awaits it.
    failure = guestStartError(AppLocalizations::of(), error);
  }
  co_return failure;
}

QString providerErrorText(const AppLocalizations& l10n, const QString& code, AuthProvider provider) {
  const QString label = authProviderLabel(provider);
  if (code == QLatin1String("provider_not_configured")) return l10n.authProviderNotConfigured(label);
  if (code == QLatin1String("session_expired")) return l10n.authProviderSessionExpired();
  if (code == QLatin1String("invalid_id_token")) return l10n.authProviderInvalid(label);
  if (code == QLatin1String("email_not_verified")) return l10n.authProviderEmailNotVerified();
  return l10n.authProviderFailed(label);
}

QString sessionNoticeText(const AppLocalizations& l10n, SessionNotice notice) {
  switch (notice) {
    case SessionNotice::expired:
      return l10n.errorSessionExpired();
    case SessionNotice::guestEnded:
      return l10n.guestSessionEnded();
    case SessionNotice::none:
      break;
  }
  return {};
}

std::optional<QString> emailProblem(const AppLocalizations& l10n, const QString& email) {
  // Blanks of any script count as blanks.
  static const QRegularExpression form(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
  const QString trimmed = email.trimmed();
  if (trimmed.isEmpty()) return l10n.validationEmailRequired();
  if (!form.match(trimmed).hasMatch()) return l10n.validationEmailInvalid();
  return std::nullopt;
}

QUrl legalPage(const QString& tag, const QString& baseUrl) {
  static const QHash<QString, QString> pages{{QStringLiteral("terms"), QStringLiteral("legal/terms")},
                                             {QStringLiteral("aup"), QStringLiteral("legal/acceptable-use")},
                                             {QStringLiteral("privacy"), QStringLiteral("legal/privacy")}};
  // Checked before the lookup, since value() would turn an unknown tag into an empty page path and
  // still build an address from it.
  if (!pages.contains(tag)) return {};
  const LocaleController* locale = LocaleController::instance();
  const QString language = locale ? locale->language() : AppLocalizations::of().localeName();
  return sitePage(baseUrl, language, pages.value(tag));
}

}  // namespace tavro
