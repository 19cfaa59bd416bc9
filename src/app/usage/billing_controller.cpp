/*
 * Reads the plan data through BillingApi and keeps the result or a failure worth showing. load()
 * puts a loading flag and a notification around the read, while refresh() compares fingerprints
 * from before and after it and awaits the callback when they differ. The controller may be
 * destroyed during a wait, so the coroutines check a QPointer before they touch members again.
 */
#include "usage/billing_controller.h"

#include <QPointer>
#include <QStringList>

#include "usage/billing_api.h"

namespace tavro {

BillingController::BillingController(ApiClient& api, OnChanged onChanged, QObject* parent)
    : QObject(parent), api_(api), onChanged_(std::move(onChanged)) {}

void BillingController::notify() {
  if (!disposed_) emit changed();
}

// Does not cancel a read in progress: load() and refresh() still resume, but no longer notify.
void BillingController::dispose() {
  disposed_ = true;
  onChanged_ = nullptr;
}

QCoro::Task<> BillingController::readBilling() {
  QPointer<BillingController> self(this);
  BillingApi billing(api_);
  try {
    QCoro::Task<BillingInfo> reading = billing.billing();
    BillingInfo read = co_await std::move(reading);
    // A failed read leaves the earlier data in place, so refresh() then finds equal fingerprints
    // and skips the callback.
    if (self) info_ = std::move(read);
  } catch (const ApiException& failure) {
    const int status = failure.statusCode();
    // No plan data offered, or the session already ended: nothing to tell.
    const bool silent = failure.endsSession() || status == 404 || status == 405;
    if (self && !silent) error_ = failure;
  }
}

QCoro::Task<> BillingController::load() {
  QPointer<BillingController> self(this);
  loading_ = true;
  error_.reset();
  notify();
  QCoro::Task<> reading = readBilling();
  co_await std::move(reading);
  if (!self) co_return;
  loading_ = false;
  notify();
}

QCoro::Task<> BillingController::refresh() {
  QPointer<BillingController> self(this);
  const std::optional<QString> before =
      info_ ? std::optional<QString>(fingerprint(info_)) : std::nullopt;
  QCoro::Task<> reading = readBilling();
  co_await std::move(reading);
  if (!self || disposed_) co_return;
  if (before && *before != fingerprint(info_) && onChanged_) {
    // The copy keeps the callable, and the captures its coroutine reads, alive if dispose() or
    // destruction clears onChanged_ during the wait.
    OnChanged callback = onChanged_;
    QCoro::Task<> running = callback();
    co_await std::move(running);
    if (!self) co_return;
  }
  notify();
}

QString BillingController::fingerprint(const std::optional<BillingInfo>& info) {
  if (!info) return QStringLiteral("~none");
  const QString none = QStringLiteral("~");
  const auto text = [&](const std::optional<QString>& value) { return value.value_or(none); };
  QStringList parts{info->plan().key()};
  if (const auto& sub = info->subscription()) {
    parts << text(sub->source()) << text(sub->product())
          << (sub->interval() ? billingIntervalKey(*sub->interval()) : none) << text(sub->status())
          << (sub->currentPeriodEnd() ? sub->currentPeriodEnd()->toUTC().toString(Qt::ISODate) : none)
          << (sub->cancelAtPeriodEnd() ? QStringLiteral("1") : QStringLiteral("0"));
  } else {
    // Six fillers stand for the six subscription fields above, so the later parts keep their
    // positions. Plan key "pro", no subscription and one paid invoice "a1" give
    // "pro|~|~|~|~|~|~|1|a1:paid".
    for (int i = 0; i < 6; ++i) parts << none;
  }
  parts << QString::number(info->invoices().size());
  for (const Invoice& invoice : info->invoices()) parts << invoice.id() + QLatin1Char(':') + text(invoice.status());
  return parts.join(QLatin1Char('|'));
}

}  // namespace tavro

#include "moc_billing_controller.cpp"
