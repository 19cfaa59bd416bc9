#pragma once
// The account's plan data as the service reports it under "/api/billing":
// the summary, its subscription, the card on file and the invoices.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/json.h"
#include "models/user.h"

namespace tavro {

enum class BillingInterval { month, year };

/// "month", "year".
QString billingIntervalKey(BillingInterval interval);
/// The wire key, also "monthly" and "yearly"; anything else nothing.
std::optional<BillingInterval> billingIntervalFromKey(const Json& value);

/// The billing readers' flag: the JSON true, the number 1, "1" or "true".
bool billingFlag(const Json& value);
/// A number as is, or a trimmed text that parses as one; else nothing.
std::optional<double> billingNumber(const Json& value);
/// A currency code: "CAD" when absent or null, three ASCII letters
/// upper-cased; anything else nothing, and the amount it goes with shows as
/// unavailable (a code of any length would be formatted and drawn whole).
std::optional<QString> billingCurrency(const Json& value);

class BillingSubscription {
 public:
  struct Data {
    std::optional<QString> source;
    std::optional<QString> product;
    std::optional<BillingInterval> interval;
    std::optional<QString> status;
    std::optional<QDateTime> currentPeriodEnd;
    bool cancelAtPeriodEnd = false;
    bool operator==(const Data&) const = default;
  };
  explicit BillingSubscription(Data data) : d_(std::move(data)) {}
  /// Nothing when the value is not an object.
  static std::optional<BillingSubscription> fromJson(const Json& value);

  const std::optional<QString>& source() const { return d_.source; }
  const std::optional<QString>& product() const { return d_.product; }
  std::optional<BillingInterval> interval() const { return d_.interval; }
  const std::optional<QString>& status() const { return d_.status; }
  const std::optional<QDateTime>& currentPeriodEnd() const { return d_.currentPeriodEnd; }
  bool cancelAtPeriodEnd() const { return d_.cancelAtPeriodEnd; }

  /// A source and a product, and a status that still counts as subscribed.
  bool isActive() const;
  bool isPastDue() const;
  bool isManual() const;

  bool operator==(const BillingSubscription&) const = default;

 private:
  Data d_;
};

class PaymentMethodInfo {
 public:
  struct Data {
    QString brand;
    QString last4;
    bool operator==(const Data&) const = default;
  };
  explicit PaymentMethodInfo(Data data) : d_(std::move(data)) {}
  /// Only an object whose "last4" has a non-empty text form.
  static std::optional<PaymentMethodInfo> fromJson(const Json& value);

  const QString& brand() const { return d_.brand; }
  const QString& last4() const { return d_.last4; }
  /// The brand as people know it ("amex" reads "American Express").
  QString brandLabel() const;

  bool operator==(const PaymentMethodInfo&) const = default;

 private:
  Data d_;
};

class Invoice {
 public:
  struct Data {
    QString id;
    std::optional<QDateTime> date;
    /// Nothing also when the currency was unreadable.
    std::optional<double> amount;
    /// Three letters, upper case; "CAD" when absent; empty when unreadable.
    QString currency = QStringLiteral("CAD");
    std::optional<QString> status;
    std::optional<QString> url;
    std::optional<QString> description;
    bool operator==(const Data&) const = default;
  };
  explicit Invoice(Data data) : d_(std::move(data)) {}
  static Invoice fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const std::optional<QDateTime>& date() const { return d_.date; }
  std::optional<double> amount() const { return d_.amount; }
  const QString& currency() const { return d_.currency; }
  const std::optional<QString>& status() const { return d_.status; }
  const std::optional<QString>& url() const { return d_.url; }
  const std::optional<QString>& description() const { return d_.description; }

  bool isPaid() const;
  bool isFailed() const;

  bool operator==(const Invoice&) const = default;

 private:
  Data d_;
};

/// The class of an invoice's status, in the order it is tested.
enum class InvoiceStatusClass { paid, review, failed, refunded, pending };
InvoiceStatusClass invoiceStatusClass(const std::optional<QString>& status);

class BillingInfo {
 public:
  struct Data {
    Plan plan;
    std::optional<BillingSubscription> subscription;
    std::optional<PaymentMethodInfo> paymentMethod;
    /// The first kMaxListEntries invoices of the answer.
    QList<Invoice> invoices;
    /// The answer held more invoices than were read.
    bool invoicesCut = false;
    bool operator==(const Data&) const = default;
  };
  BillingInfo() = default;
  explicit BillingInfo(Data data) : d_(std::move(data)) {}
  static BillingInfo fromJson(const Json& value);

  const Plan& plan() const { return d_.plan; }
  const std::optional<BillingSubscription>& subscription() const { return d_.subscription; }
  const std::optional<PaymentMethodInfo>& paymentMethod() const { return d_.paymentMethod; }
  const QList<Invoice>& invoices() const { return d_.invoices; }
  bool invoicesCut() const { return d_.invoicesCut; }
  /// The subscription while it is active.
  std::optional<BillingSubscription> activeSubscription() const;

  bool operator==(const BillingInfo&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
