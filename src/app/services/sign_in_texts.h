#pragma once
// The texts of the signed-out screens that depend on a rule: the error of a
// sign-in call, the error of a provider sign-in, the notice of why the last
// session ended, and the e-mail check shared by the sign-in and password
// screens.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QUrl>
#include <optional>

#include "models/sign_in.h"
#include "services/session_controller.h"

namespace tavro {

class ApiException;
class AppLocalizations;

/// A refusal below 500 (not "invalid_response") shows the service's own
/// message, else the catalog's text of the code-related codes; anything else
/// `ApiException::message`.
QString authErrorText(const AppLocalizations& l10n, const ApiException& error);
/// Why a guest start failed: "too_many_guests" shows the service's own
/// message (else the catalog's) and offers an account instead.
struct GuestStartError {
  QString text;
  bool guestLimit = false;
};
GuestStartError guestStartError(const AppLocalizations& l10n, const ApiException& error);
/// Starts a guest session: why it failed, or nothing when it started. The
/// welcome and sign-in screens both offer it.
QCoro::Task<std::optional<GuestStartError>> startGuestSession(SessionController& session);
/// The text of a provider sign-in error code, with the provider's label.
QString providerErrorText(const AppLocalizations& l10n, const QString& code, AuthProvider provider);
/// Why the last session ended; empty for none.
QString sessionNoticeText(const AppLocalizations& l10n, SessionNotice notice);
/// The message of an e-mail address that fails the local rules (after
/// trimming): required, then the form "a@b.c" without blanks; nothing when valid.
std::optional<QString> emailProblem(const AppLocalizations& l10n, const QString& email);

/// The site page of a legal tag ("terms", "aup", "privacy") in the interface
/// language; empty for any other tag.
QUrl legalPage(const QString& tag, const QString& baseUrl);

}  // namespace tavro
