#pragma once
// What the guest views say, from the guest's limits and the time: when the nudge
// shows, the quota line, the limit card's reason, countdown and come-back
// line, and the guest home's mode line. Pure functions, so each rule is
// tested without a screen.

#include <QDateTime>
#include <QString>
#include <optional>

#include "models/usage.h"
#include "chat/chat_notice.h"
#include "chat/guest_limits.h"

namespace tavro {

class AppLocalizations;
class GuestLimitsController;

/// The nudge above the composer: few free messages left.
struct GuestNudge {
  qint64 questionsLeft = 0;
};

/// A guest with 1 to 3 free messages left who is not blocked at `now`.
std::optional<GuestNudge> guestNudgeFor(const GuestLimitsController& limits, const QDateTime& now);

struct GuestQuotaLineView {
  /// Empty: the line takes no space.
  QString text;
  /// Few messages left: the dot in the warm colour, else the accent.
  bool warm = false;
};

/// The messages left and, while ahead, when they come back, joined by " · ".
GuestQuotaLineView guestQuotaLine(const AppLocalizations& l10n, std::optional<qint64> questionsLeft,
                                  const std::optional<QDateTime>& resetsAt, const QDateTime& now);

struct GuestLimitView {
  /// Why the guest is blocked.
  QString reason;
  /// The countdown ring (an hour or less left), else the sparkle circle.
  bool ring = false;
  /// The ring's share, 0 to 1.
  double progress = 0;
  /// The minutes left in the ring's centre.
  QString ringLabel;
  /// When the messages come back; empty when the end is unknown or past.
  QString backLine;
};

GuestLimitView guestLimitView(const AppLocalizations& l10n, const GuestBlock& block,
                              const std::optional<Usage>& usage, const QDateTime& now);

/// "No account · 20 free messages every 3 hours, …".
QString guestModeLine(const AppLocalizations& l10n, const std::optional<Usage>& usage);

}  // namespace tavro
