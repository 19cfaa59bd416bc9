/*
 * Turns a refusal into a notice whose texts are functions of the catalog, not finished strings.
 * The scope in the error's body selects title, detail and button, while the reset moment and the
 * server's message are captured by value, so the notice outlives the error it came from. Reading
 * the title or detail runs the stored function with the catalog given, or with the current one for
 * the QML properties.
 */
#include "chat/chat_notice.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "models/json.h"
#include "util/format.h"

namespace tavro {

namespace {

using Text = ChatNotice::Text;

/// With a reset moment, when the person may write again; else the server's
/// own message; else "try later".
Text resetDetailA(const std::optional<QDateTime>& resetsAt, const std::optional<QString>& serverMessage) {
  return [resetsAt, serverMessage](const AppLocalizations& l10n) {
    if (resetsAt) return l10n.noticeLimitResetsDetail(formatResetMoment(l10n, *resetsAt));
    if (serverMessage) return *serverMessage;
    return l10n.noticeTryLater();
  };
}

/// The server's own message first.
Text resetDetailB(const std::optional<QDateTime>& resetsAt, const std::optional<QString>& serverMessage) {
  return [resetsAt, serverMessage](const AppLocalizations& l10n) {
    if (serverMessage) return *serverMessage;
    if (resetsAt) return l10n.noticeLimitResetsDetail(formatResetMoment(l10n, *resetsAt));
    return l10n.noticeTryLater();
  };
}

}  // namespace

ChatNotice::ChatNotice(Text title, Text detail, Kind kind, Action action)
    : title_(std::move(title)), detail_(std::move(detail)), kind_(kind), action_(action) {}

// The order of the tests matters. The address and research scopes come before the guest test, so a
// guest who meets them gets their own texts. Past that test a guest gets the sign-up notice for
// any other scope, so the complex week's offer of the standard tier reaches signed-in people only.
ChatNotice ChatNotice::limit(const ApiException& error, bool guest) {
  const QString scope = asString(field(error.body(), "scope"));
  const std::optional<QDateTime> resetsAt = asDate(field(error.body(), "resets_at"));
  const std::optional<QString> message = error.serverMessage();
  if (scope == QLatin1String("guest_ip"))
    return {[](const AppLocalizations& l) { return l.noticeGuestIpTitle(); },
            [](const AppLocalizations& l) { return l.noticeGuestIpDetail(); }, Kind::limit, Action::signUp};
  if (scope == QLatin1String("research_day"))
    return {[](const AppLocalizations& l) { return l.noticeResearchDayTitle(); }, resetDetailA(resetsAt, message),
            Kind::limit};
  if (guest) return guestFull(resetsAt);
  if (scope == QLatin1String("complex_week"))
    return {[](const AppLocalizations& l) { return l.noticeLimitComplexTitle(); }, resetDetailB(resetsAt, message),
            Kind::limit, Action::useStandardTier};
  // Every scope not matched so far, a missing one included, reads as the usage window unless it is
  // the week.
  const bool week = scope == QLatin1String("week");
  return {[week](const AppLocalizations& l) { return week ? l.noticeLimitWeekTitle() : l.noticeLimitWindowTitle(); },
          resetDetailA(resetsAt, message), Kind::limit};
}

ChatNotice ChatNotice::guestFull(const std::optional<QDateTime>& resetsAt) {
  return {[](const AppLocalizations& l) { return l.noticeGuestLimitTitle(); },
          [resetsAt](const AppLocalizations& l) {
            return resetsAt ? l.noticeGuestLimitDetailResets(formatResetMoment(l, *resetsAt))
                            : l.noticeGuestLimitDetail();
          },
          Kind::limit, Action::signUp};
}

QString ChatNotice::title(const AppLocalizations& l10n) const { return title_ ? title_(l10n) : QString(); }

std::optional<QString> ChatNotice::detail(const AppLocalizations& l10n) const {
  // Calling an empty std::function throws, so a notice without a detail has to be caught here.
  if (!detail_) return std::nullopt;
  return detail_(l10n);
}

QString ChatNotice::titleText() const { return shown() ? title(AppLocalizations::of()) : QString(); }

QString ChatNotice::detailText() const {
  return detail_ ? detail(AppLocalizations::of()).value_or(QString()) : QString();
}

}  // namespace tavro

#include "moc_chat_notice.cpp"
