#pragma once
// The wording of the plan page: the current plan card's lines, chip and
// renewal line, the invoice rows, and which invoice addresses may open.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "models/user.h"
#include "usage/billing_records.h"

namespace tavro {

class AppLocalizations;

/// A status chip's colour.
enum class ChipTone { none, success, warning, danger };

struct PlanCardView {
  QStringList lines;
  QString chip;
  ChipTone chipTone = ChipTone::none;
  /// "Renews automatically on …", empty when none.
  QString renewal;
  bool operator==(const PlanCardView&) const = default;
};

/// "Yearly" for a year, "Monthly" for anything else.
QString billingIntervalLabel(const AppLocalizations& l10n, std::optional<BillingInterval> interval);
/// What the current plan card says of the plan and its active subscription.
PlanCardView planCardView(const AppLocalizations& l10n, const Plan& plan,
                          const std::optional<BillingSubscription>& active,
                          const std::optional<PaymentMethodInfo>& payment);

/// The label of an invoice's status.
QString invoiceStatusLabel(const AppLocalizations& l10n, const std::optional<QString>& status);

struct InvoiceRow {
  QString id;
  QString title;
  QString subtitle;
  /// success for a paid invoice, danger for a failed one, else none (muted).
  ChipTone subtitleTone = ChipTone::none;
  QString amount;
  /// The invoice has an address (whether it may open is decided on a tap).
  bool hasLink = false;
  QString url;
  bool operator==(const InvoiceRow&) const = default;
};
InvoiceRow invoiceRow(const AppLocalizations& l10n, const Invoice& invoice);

/// Invoice addresses come from the service: only https with a host and no
/// user info may leave the program.
bool invoiceAddressOpenable(const QUrl& address);

}  // namespace tavro
