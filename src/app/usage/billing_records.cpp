/*
 * Turns the loosely typed JSON of the service into plan records and answers questions about them.
 * BillingInfo::fromJson is the way in and hands the plan, the subscription, the card and the
 * invoices to their own readers, which rely on the small value readers at the top. Those check the
 * JSON type first and give nothing or false for an unfit value. Statuses are kept as the raw text
 * received, and the status questions compare that text exactly, case included.
 */
#include "usage/billing_records.h"

#include <cmath>

#include "models/record_lists.h"

namespace tavro {

namespace {

// An absent text matches no key, so callers can pass an optional straight in.
bool billingIsOneOf(const std::optional<QString>& text, std::initializer_list<const char*> keys) {
  if (!text) return false;
  for (const char* key : keys)
    if (*text == QLatin1String(key)) return true;
  return false;
}

}  // namespace

QString billingIntervalKey(BillingInterval interval) {
  return interval == BillingInterval::year ? QStringLiteral("year") : QStringLiteral("month");
}

std::optional<BillingInterval> billingIntervalFromKey(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  // get_ref throws when the value holds another type, so the check above has to come first.
  const std::string& key = value.get_ref<const std::string&>();
  if (key == "month" || key == "monthly") return BillingInterval::month;
  if (key == "year" || key == "yearly") return BillingInterval::year;
  return std::nullopt;
}

bool billingFlag(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Only exactly one counts: 1 and 1.0 are true, 2 and 0.5 are false.
  if (value.is_number()) return value.get<double>() == 1.0;
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    return text == "1" || text == "true";
  }
  return false;
}

std::optional<double> billingNumber(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  bool ok = false;
  const double number = fromStd(value.get_ref<const std::string&>()).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<QString> billingCurrency(const Json& value) {
  if (value.is_null()) return QStringLiteral("CAD");
  // Checked before anything is copied: a code may come megabytes long.
  if (!value.is_string()) return std::nullopt;
  const std::string& code = value.get_ref<const std::string&>();
  // The size counts bytes, so three characters with an accented one among them already fail here.
  // "cad" becomes "CAD", "CA1" fails the letter test, and an empty text gives nothing, unlike
  // null, which means CAD.
  if (code.size() != 3) return std::nullopt;
  QString upper;
  for (const char c : code) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    upper += QChar::fromLatin1(c).toUpper();
  }
  return upper;
}

std::optional<BillingSubscription> BillingSubscription::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  return BillingSubscription({.source = asStringOrNull(field(value, "source")),
                              .product = asStringOrNull(field(value, "product")),
                              .interval = billingIntervalFromKey(field(value, "interval")),
                              .status = asStringOrNull(field(value, "status")),
                              .currentPeriodEnd = asDate(field(value, "current_period_end")),
                              .cancelAtPeriodEnd = billingFlag(field(value, "cancel_at_period_end"))});
}

bool BillingSubscription::isActive() const {
  if (!d_.source || !d_.product) return false;
  // A missing status counts as subscribed, so a record with just a source and a product is active,
  // while one with the status "canceled" is not. "past_due" stays active, so isActive() and
  // isPastDue() can both be true.
  return !d_.status || billingIsOneOf(d_.status, {"active", "trialing", "past_due"});
}

bool BillingSubscription::isPastDue() const { return billingIsOneOf(d_.status, {"past_due"}); }

bool BillingSubscription::isManual() const { return billingIsOneOf(d_.source, {"manual"}); }

std::optional<PaymentMethodInfo> PaymentMethodInfo::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const std::optional<QString> last4 = asStringOrNull(field(value, "last4"));
  if (!last4) return std::nullopt;
  return PaymentMethodInfo({.brand = asString(field(value, "brand")), .last4 = *last4});
}

QString PaymentMethodInfo::brandLabel() const {
  static const std::initializer_list<std::pair<const char*, const char*>> kLabels = {
      {"visa", "Visa"},       {"mastercard", "Mastercard"}, {"amex", "American Express"},
      {"american_express", "American Express"},             {"discover", "Discover"},
      {"jcb", "JCB"},         {"unionpay", "UnionPay"},     {"diners", "Diners Club"},
      {"mtn", "MTN MoMo"},    {"orange", "Orange Money"}};
  // The comparison ignores case, so "VISA" and "visa" both read "Visa".
  for (const auto& [key, label] : kLabels)
    if (d_.brand.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return QString::fromUtf8(label);
  if (d_.brand.isEmpty()) return {};
  // A brand outside the table gets only its first letter raised: "elo" becomes "Elo", and the rest
  // stays as it came.
  return d_.brand.left(1).toUpper() + d_.brand.mid(1);
}

Invoice Invoice::fromJson(const Json& value) {
  // Read first because it decides whether the amount is kept. With 20 and "euro" the amount is
  // dropped and the currency left empty; with 20 and no currency the invoice reads 20 CAD.
  const std::optional<QString> currency = billingCurrency(field(value, "currency"));
  return Invoice({.id = asString(field(value, "id")),
                  .date = asDate(field(value, "date")),
                  .amount = currency ? billingNumber(field(value, "amount")) : std::nullopt,
                  .currency = currency.value_or(QString()),
                  .status = asStringOrNull(field(value, "status")),
                  .url = asStringOrNull(field(value, "url")),
                  .description = asStringOrNull(field(value, "description"))});
}

// An absent or unlisted status ends as pending, so a new word from the service shows as pending
// until it is added to a list here. No key stands in two lists, so the order of the tests does not
// affect the result.
InvoiceStatusClass invoiceStatusClass(const std::optional<QString>& status) {
  if (billingIsOneOf(status, {"paid", "succeeded"})) return InvoiceStatusClass::paid;
  if (billingIsOneOf(status, {"review"})) return InvoiceStatusClass::review;
  if (billingIsOneOf(status, {"failed", "uncollectible", "canceled", "expired"})) return InvoiceStatusClass::failed;
  if (billingIsOneOf(status, {"refunded"})) return InvoiceStatusClass::refunded;
  return InvoiceStatusClass::pending;
}

bool Invoice::isPaid() const { return invoiceStatusClass(d_.status) == InvoiceStatusClass::paid; }

bool Invoice::isFailed() const { return invoiceStatusClass(d_.status) == InvoiceStatusClass::failed; }

BillingInfo BillingInfo::fromJson(const Json& value) {
  bool cut = false;
  // Done before the record is built because the call reports through cut, which the initializer
  // below copies. The predicate tests for an id, by which the plan page later looks an invoice up.
  QList<Invoice> invoices = listFrom<Invoice>(
      field(value, "invoices"), Invoice::fromJson, [](const Invoice& invoice) { return !invoice.id().isEmpty(); },
      kMaxListEntries, &cut);
  const Json& plan = field(value, "plan");
  // A plan that is not an object becomes a default Plan, so the other parts of the answer are
  // still read.
  return BillingInfo({.plan = plan.is_object() ? Plan::fromJson(plan) : Plan(),
                      .subscription = BillingSubscription::fromJson(field(value, "subscription")),
                      .paymentMethod = PaymentMethodInfo::fromJson(field(value, "payment_method")),
                      .invoices = std::move(invoices),
                      .invoicesCut = cut});
}

// A lapsed subscription gives nothing here, though subscription() still returns it.
std::optional<BillingSubscription> BillingInfo::activeSubscription() const {
  if (d_.subscription && d_.subscription->isActive()) return d_.subscription;
  return std::nullopt;
}

}  // namespace tavro
