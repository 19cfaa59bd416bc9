// The plan card's lines and chip, the invoice rows and which invoice
// addresses may open.

#include <QCoreApplication>
#include <QTest>

#include "l10n/l10n.h"
#include "usage/billing_texts.h"
#include "util/format.h"
#include "util/shown_names.h"

using namespace tavro;

namespace {

// Checks the texts made from billing records: the plan card's lines, chip and renewal note, the
// invoice rows, and which addresses count as openable. Card and invoice rows carry JSON as text,
// which the test parses into BillingInfo or Invoice and hands to the function under test. Many
// expected texts come from the same English translations and date formatter, so those rows check
// which text is chosen, not its wording. This date is the period end shared by the subscription
// rows.
const char* kEnd = "2027-01-15T12:00:00Z";

// A null status or withEnd false leaves the field out altogether. The product is always filled, so
// a missing product is never the reason a subscription here counts as inactive.
Json subscription(const char* source, const char* status, bool cancel, bool withEnd) {
  Json sub{{"source", source}, {"product", "tavro_pro"}, {"interval", "month"}, {"cancel_at_period_end", cancel}};
  if (status) sub["status"] = status;
  if (withEnd) sub["current_period_end"] = kEnd;
  return sub;
}

}  // namespace

class TestBillingTexts : public QObject {
  Q_OBJECT

  L10n* scope_ = nullptr;
  const AppLocalizations& en() { return *scope_->l10n(); }
  QString endDate() { return formatDateSkeleton(*parseIsoDate(QString::fromLatin1(kEnd)), "en", "yMMMMd"); }

 private slots:
  // Qt Test runs this before the _data functions, which already call en(). The parent deletes
  // scope_.
  void initTestCase() { scope_ = new L10n(QStringLiteral("en"), this); }

  void planCard_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("subscription");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("renewal");
    const QString month = en().billingMonthly();
    const QString end = endDate();
    // Subscriptions travel as dumped text; an empty string in the column means the answer has no
    // such field.
    const auto js = [](const Json& j) { return QString::fromStdString(j.dump()); };
    // While cancelling, an end date turns the line into the ends-on text and the renewal stays
    // empty. Without a date, as in the next row, the interval stands alone.
    QTest::newRow("stripe cancelling at period end")
        << "pro" << js(subscription("stripe", "active", true, true)) << ""
        << QStringList{en().billingEndsOn(month, end)} << en().billingStatusCanceling() << int(ChipTone::warning) << "";
    QTest::newRow("stripe cancelling without an end")
        << "pro" << js(subscription("stripe", "active", true, false)) << ""
        << QStringList{month} << en().billingStatusCanceling() << int(ChipTone::warning) << "";
    // The date appears in the renewal text, so the lines hold only the interval and the card. The
    // expected card parts are wrapped by isolatedName, as plain names would not match.
    QTest::newRow("stripe renewing with an amex card")
        << "pro" << js(subscription("stripe", "active", false, true)) << R"({"brand":"amex","last4":"0005"})"
        << QStringList{month, en().billingCard(isolatedName("American Express"), isolatedName("0005"))} << en().billingStatusActive()
        << int(ChipTone::success) << en().billingAutoRenewCardOn(end);
    QTest::newRow("manual without an end")
        << "pro" << js(subscription("manual", nullptr, false, false)) << ""
        << QStringList{en().billingGranted(), en().billingManagedOnWeb()} << en().billingStatusActive()
        << int(ChipTone::success) << "";
    // The answer has a card, yet no line shows it for a manual subscription.
    QTest::newRow("manual with an end")
        << "pro" << js(subscription("manual", "active", false, true)) << R"({"brand":"visa","last4":"4242"})"
        << QStringList{en().billingGrantedUntil(end), en().billingManagedOnWeb()} << en().billingStatusActive()
        << int(ChipTone::success) << "";
    // Past due keeps the renews-on line, but takes the danger tone and has no renewal text.
    QTest::newRow("google past due")
        << "pro" << js(subscription("google", "past_due", false, true)) << ""
        << QStringList{en().billingRenewsOn(month, end), en().billingManagedGooglePlay()}
        << en().billingStatusPastDue() << int(ChipTone::danger) << "";
    // Without an end the interval is not shown either, only where the subscription is managed.
    QTest::newRow("apple without an end") << "pro" << js(subscription("apple", "active", false, false)) << ""
                                          << QStringList{en().billingManagedAppStore()} << en().billingStatusActive()
                                          << int(ChipTone::success) << "";
    // activeSubscription() filters the cancelled record out, so the view gets none; the plan key
    // pro then picks another line than free and team do below.
    QTest::newRow("canceled counts as none") << "pro" << js(subscription("stripe", "canceled", false, true)) << ""
                                             << QStringList{en().billingNoSubscriptionPaid()} << "" << 0 << "";
    QTest::newRow("free without subscription")
        << "free" << "" << "" << QStringList{en().billingFreeLine()} << "" << 0 << "";
    QTest::newRow("organization without subscription")
        << "team" << "" << "" << QStringList{en().orgPlanIncluded()} << "" << 0 << "";
  }
  void planCard() {
    QFETCH(QString, plan);
    QFETCH(QString, subscription);
    QFETCH(QString, payment);
    QFETCH(QStringList, lines);
    QFETCH(QString, chip);
    QFETCH(int, tone);
    QFETCH(QString, renewal);
    Json answer{{"plan", {{"key", plan.toStdString()}}}};
    if (!subscription.isEmpty()) answer["subscription"] = Json::parse(subscription.toStdString());
    if (!payment.isEmpty()) answer["payment_method"] = Json::parse(payment.toStdString());
    const BillingInfo info = BillingInfo::fromJson(answer);
    const PlanCardView view = planCardView(en(), info.plan(), info.activeSubscription(), info.paymentMethod());
    QCOMPARE(view.lines, lines);
    QCOMPARE(view.chip, chip);
    QCOMPARE(int(view.chipTone), tone);
    QCOMPARE(view.renewal, renewal);
  }

  // With no interval the label falls back to monthly.
  void intervalLabel() {
    QCOMPARE(billingIntervalLabel(en(), BillingInterval::year), en().billingYearly());
    QCOMPARE(billingIntervalLabel(en(), std::nullopt), en().billingMonthly());
  }

  void invoiceRows_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("amount");
    const QString date = formatDateSkeleton(*parseIsoDate(u"2026-11-15T12:00:00Z"), "en", "yMMMd");
    QTest::newRow("description, date, paid")
        << R"({"id":"a","description":"Tavro Pro","date":"2026-11-15T12:00:00Z","status":"paid","amount":25})"
        << isolatedName("Tavro Pro") << date + " · " + en().invoicePaid() << int(ChipTone::success) << "$25";
    // The date moves up to the title and is then left out of the subtitle. The text 12.50 is read
    // as a number.
    QTest::newRow("no description: the date is the title")
        << R"({"id":"a","date":"2026-11-15T12:00:00Z","status":"failed","amount":"12.50"})" << date
        << en().invoiceFailed() << int(ChipTone::danger) << "$12.50";
    QTest::newRow("neither: a dash, pending, no amount")
        << R"({"id":"a","amount":"twelve"})" << "—" << en().invoicePending() << 0 << "—";
    // XOF is shown without decimals, so 1234.5 rounds to 1,235.
    QTest::newRow("xof without decimals") << R"({"id":"a","amount":1234.5,"currency":"XOF","status":"refunded"})"
                                          << "—" << en().invoiceRefunded() << 0 << QStringLiteral("FCFA\u00A01,235");
  }
  void invoiceRows() {
    QFETCH(QString, json);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(int, tone);
    QFETCH(QString, amount);
    const InvoiceRow row = invoiceRow(en(), Invoice::fromJson(Json::parse(json.toStdString())));
    QCOMPARE(row.title, title);
    QCOMPARE(row.subtitle, subtitle);
    QCOMPARE(int(row.subtitleTone), tone);
    QCOMPARE(row.amount, amount);
  }

  void invoiceAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    // Opening needs https, a host and no user info; each false row breaks at least one of these.
    QTest::newRow("https with a host") << "https://billing.tavro.app/in_1" << true;
    QTest::newRow("local file") << "file:///x" << false;
    QTest::newRow("plain http") << "http://x" << false;
    QTest::newRow("mailto") << "mailto:billing@tavro.app" << false;
    // The third slash starts the path, so the host is empty.
    QTest::newRow("https without a host") << "https:///x" << false;
    QTest::newRow("https with user info") << "https://me:pw@billing.tavro.app/" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
  }
  void invoiceAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, opens);
    // StrictMode makes QUrl reject malformed text instead of repairing it, so the address is
    // judged as written.
    QCOMPARE(invoiceAddressOpenable(QUrl(address, QUrl::StrictMode)), opens);
  }
};

QTEST_GUILESS_MAIN(TestBillingTexts)
#include "tst_billing_texts.moc"
