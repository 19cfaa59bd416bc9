/*
 * Turns billing records into the localized text of the plan card and the invoice rows. Both
 * builders are pure functions that fill a plain view struct from their arguments, so equal input
 * in the same language gives equal views. Dates pass through one helper that yields an empty
 * string when there is no moment, and the callers branch on that emptiness to choose a wording
 * without a date. Opening an invoice address is a separate check, not applied while a row is
 * built.
 */
#include "usage/billing_texts.h"

#include "l10n/app_localizations.h"
#include "usage/money_format.h"
#include "util/format.h"
#include "util/shown_names.h"

namespace tavro {

namespace {

QString billingTextDateOf(const AppLocalizations& l10n, const std::optional<QDateTime>& moment, const char* skeleton) {
  return moment ? formatDateSkeleton(*moment, l10n.localeName(), QString::fromLatin1(skeleton)) : QString();
}

}  // namespace

QString billingIntervalLabel(const AppLocalizations& l10n, std::optional<BillingInterval> interval) {
  return interval == BillingInterval::year ? l10n.billingYearly() : l10n.billingMonthly();
}

PlanCardView planCardView(const AppLocalizations& l10n, const Plan& plan,
                          const std::optional<BillingSubscription>& active,
                          const std::optional<PaymentMethodInfo>& payment) {
  PlanCardView view;
  // Without a subscription the card gets one line and neither chip nor renewal. Organization is
  // tested before paid, so a plan that is both reads as included.
  if (!active) {
    view.lines << (plan.isOrganization() ? l10n.orgPlanIncluded()
                   : plan.isPaid()       ? l10n.billingNoSubscriptionPaid()
                                         : l10n.billingFreeLine());
    return view;
  }
  const QString source = active->source().value_or(QString());
  const QString end = billingTextDateOf(l10n, active->currentPeriodEnd(), "yMMMMd");
  const QString interval = billingIntervalLabel(l10n, active->interval());
  if (source == u"stripe") {
    if (active->cancelAtPeriodEnd()) {
      view.lines << (end.isEmpty() ? interval : l10n.billingEndsOn(interval, end));
      view.chip = l10n.billingStatusCanceling();
      view.chipTone = ChipTone::warning;
    } else {
      view.lines << interval;
      if (!end.isEmpty()) view.renewal = l10n.billingAutoRenewCardOn(end);
    }
    if (payment) view.lines << l10n.billingCard(isolatedName(payment->brandLabel()), isolatedName(payment->last4()));
  } else if (source == u"manual") {
    view.lines << (end.isEmpty() ? l10n.billingGranted() : l10n.billingGrantedUntil(end));
  } else if (!end.isEmpty()) {
    // Reached for every source except stripe and manual, an absent one included. With no period
    // end nothing is added here, so an unknown source can leave the lines empty.
    view.lines << l10n.billingRenewsOn(interval, end);
  }
  if (source == u"apple") view.lines << l10n.billingManagedAppStore();
  if (source == u"google") view.lines << l10n.billingManagedGooglePlay();
  if (source == u"manual") view.lines << l10n.billingManagedOnWeb();
  // The tone doubles as the "chip already chosen" mark. A canceling Stripe subscription that is
  // also past due therefore keeps its warning chip, and the active chip appears only when neither
  // case applied.
  if (view.chipTone == ChipTone::none && active->isPastDue()) {
    view.chip = l10n.billingStatusPastDue();
    view.chipTone = ChipTone::danger;
  }
  if (view.chipTone == ChipTone::none) {
    view.chip = l10n.billingStatusActive();
    view.chipTone = ChipTone::success;
  }
  return view;
}

QString invoiceStatusLabel(const AppLocalizations& l10n, const std::optional<QString>& status) {
  switch (invoiceStatusClass(status)) {
    case InvoiceStatusClass::paid: return l10n.invoicePaid();
    case InvoiceStatusClass::review: return l10n.invoiceReview();
    case InvoiceStatusClass::failed: return l10n.invoiceFailed();
    case InvoiceStatusClass::refunded: return l10n.invoiceRefunded();
    case InvoiceStatusClass::pending: break;
  }
  return l10n.invoicePending();
}

InvoiceRow invoiceRow(const AppLocalizations& l10n, const Invoice& invoice) {
  InvoiceRow row;
  row.id = invoice.id();
  const QString date = billingTextDateOf(l10n, invoice.date(), "yMMMd");
  const QString status = invoiceStatusLabel(l10n, invoice.status());
  // A present description takes the title and moves the date down beside the status. Without one
  // the date becomes the title and the subtitle holds the status alone, so the date is not shown
  // twice.
  if (invoice.description()) {
    row.title = isolatedName(*invoice.description());
    row.subtitle = date.isEmpty() ? status : date + QStringLiteral(" · ") + status;
  } else {
    row.title = date.isEmpty() ? QStringLiteral("—") : date;
    row.subtitle = status;
  }
  row.subtitleTone = invoice.isFailed() ? ChipTone::danger : invoice.isPaid() ? ChipTone::success : ChipTone::none;
  row.amount = formatMoneyOrDash(l10n, invoice.amount(), invoice.currency());
  row.hasLink = invoice.url().has_value();
  row.url = invoice.url().value_or(QString());
  return row;
}

bool invoiceAddressOpenable(const QUrl& address) {
  return address.isValid() && address.scheme() == u"https" && !address.host().isEmpty() && address.userInfo().isEmpty();
}

}  // namespace tavro
