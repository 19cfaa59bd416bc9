#pragma once
// The relative wording of a past moment ("active 5 min ago"), shared by the
// messaging, support and signed-in devices views, and a message's stamp.

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavro {

class AppLocalizations;

/// Both moments in local time; `now` defaults to `tavroNow()`.
QString formatLastActive(const AppLocalizations& l10n, const QDateTime& moment,
                         std::optional<QDateTime> now = std::nullopt);
/// In the interface language.
QString formatLastActive(const QDateTime& moment);

/// When a message was written, as its stamp: the time of day for today,
/// else the date (with the year when it is not this year's).
QString formatSentAt(const AppLocalizations& l10n, const QDateTime& moment,
                     std::optional<QDateTime> now = std::nullopt);

}  // namespace tavro
