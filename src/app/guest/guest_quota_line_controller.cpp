/*
 * Builds the guest's quota line from the questions left and the usage window's reset moment. The
 * same resetMoment() feeds the text and, through the base class, the ticker that refreshes usage.
 */
#include "guest/guest_quota_line_controller.h"

#include "l10n/app_localizations.h"
#include "chat/guest_limits_controller.h"
#include "util/clock.h"

namespace tavro {

GuestQuotaLineController::GuestQuotaLineController(QObject* parent) : GuestViewController(parent) {}

std::optional<QDateTime> GuestQuotaLineController::resetMoment() const {
  const std::optional<Usage>& usage = guestLimits() ? guestLimits()->usage() : std::nullopt;
  if (!usage) return std::nullopt;
  return usage->window().resetsAt();
}

void GuestQuotaLineController::rebuild() {
  // Without limits, or when they report no guest, the default view stays and the line is empty.
  GuestQuotaLineView next;
  if (guestLimits() && guestLimits()->guest())
    next = guestQuotaLine(AppLocalizations::of(), guestLimits()->questionsLeft(), resetMoment(), tavroNow());
  if (next.text == view_.text && next.warm == view_.warm) return;
  view_ = std::move(next);
  emit lineChanged();
}

}  // namespace tavro

#include "moc_guest_quota_line_controller.cpp"
