// The plan data read leniently from the service's answer.

#include <QTest>

#include "usage/billing_records.h"

using namespace tavro;

namespace {

// Feeds small JSON texts to the billing records and compares what they read, often flattened to
// one line so that a data row can state the whole result. The rows pin down the lenient reading: a
// missing field or a value of the wrong type becomes a default or an absent value and does not
// throw. Only the JSON syntax itself has to be right, since parse throws on malformed text.
Json parsed(const char* text) { return Json::parse(text); }

// Flags print as 1 or 0. The word none alone means there is no record; after interval= it means
// only the interval is missing.
QString subscriptionLine(const std::optional<BillingSubscription>& s) {
  if (!s) return QStringLiteral("none");
  return QStringLiteral("active=%1 pastDue=%2 manual=%3 interval=%4")
      .arg(s->isActive())
      .arg(s->isPastDue())
      .arg(s->isManual())
      .arg(s->interval() ? billingIntervalKey(*s->interval()) : QStringLiteral("none"));
}

}  // namespace

class TestBillingRecords : public QObject {
  Q_OBJECT

 private slots:
  void plan_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("key");
    // Whether the plan is absent, is a string, or the whole answer is an array, the key falls back
    // to free.
    QTest::newRow("no plan gives free") << R"({"invoices":[]})" << "free";
    QTest::newRow("plan not an object") << R"({"plan":"pro"})" << "free";
    QTest::newRow("not an object at all") << R"([1,2])" << "free";
    QTest::newRow("plan read") << R"({"plan":{"key":"pro","name":"Pro"}})" << "pro";
  }
  void plan() {
    QFETCH(QString, json);
    QFETCH(QString, key);
    QCOMPARE(BillingInfo::fromJson(parsed(json.toUtf8().constData())).plan().key(), key);
  }

  void subscription_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    // past_due sets both flags: the subscription still counts as active while payment is late.
    QTest::newRow("past_due is active and past due")
        << R"({"source":"stripe","product":"pro","status":"past_due"})" << "active=1 pastDue=1 manual=0 interval=none";
    QTest::newRow("canceled is not active")
        << R"({"source":"stripe","product":"pro","status":"canceled"})" << "active=0 pastDue=0 manual=0 interval=none";
    // Active needs a product whatever the status says: this row has status active and still reads
    // active=0.
    QTest::newRow("no product never active")
        << R"({"source":"stripe","status":"active","interval":"month"})" << "active=0 pastDue=0 manual=0 interval=month";
    QTest::newRow("empty product never active")
        << R"({"source":"manual","product":"","interval":"year"})" << "active=0 pastDue=0 manual=1 interval=year";
    // A missing status does not block active, and yearly is accepted as another spelling of year.
    QTest::newRow("no status is active, yearly reads year")
        << R"({"source":"manual","product":"pro","interval":"yearly"})" << "active=1 pastDue=0 manual=1 interval=year";
    QTest::newRow("trialing, monthly") << R"({"source":"google","product":"pro","status":"trialing","interval":"monthly"})"
                                       << "active=1 pastDue=0 manual=0 interval=month";
    // An unknown interval, or one of another type as in the next row, is dropped alone; the rest
    // of the record is kept.
    QTest::newRow("unlisted interval and a number")
        << R"({"source":"apple","product":"pro","interval":"weekly"})" << "active=1 pastDue=0 manual=0 interval=none";
    QTest::newRow("numeric interval") << R"({"source":"apple","product":"pro","interval":12})"
                                      << "active=1 pastDue=0 manual=0 interval=none";
    QTest::newRow("not an object") << R"("stripe")" << "none";
  }
  void subscription() {
    QFETCH(QString, json);
    QFETCH(QString, expected);
    QCOMPARE(subscriptionLine(BillingSubscription::fromJson(parsed(json.toUtf8().constData()))), expected);
  }

  // A cancelled record stays readable through subscription(); only activeSubscription() filters it
  // out.
  void activeSubscriptionNeedsActive() {
    const BillingInfo info = BillingInfo::fromJson(
        parsed(R"({"subscription":{"source":"stripe","product":"pro","status":"canceled"}})"));
    QVERIFY(info.subscription());
    QVERIFY(!info.activeSubscription());
  }

  // The value column is raw JSON, so a 1 with inner quotes is text and a bare 1 is a number. The
  // number 1 in either spelling and the texts 1 and true count as true; 2, yes and null do not.
  void flags_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << "true" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("1.0") << "1.0" << true;
    QTest::newRow("text 1") << R"("1")" << true;
    QTest::newRow("text true") << R"("true")" << true;
    QTest::newRow("text yes") << R"("yes")" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("null") << "null" << false;
  }
  void flags() {
    QFETCH(QString, value);
    QFETCH(bool, expected);
    // The value is pasted in as it stands, so the row decides its JSON type. The temporary byte
    // array lives until parsed has returned.
    const Json sub = parsed((R"({"source":"stripe","product":"p","cancel_at_period_end":)" + value + "}").toUtf8());
    QCOMPARE(BillingSubscription::fromJson(sub)->cancelAtPeriodEnd(), expected);
  }

  // last4 decides whether there is a method at all: missing or empty gives none, even with a
  // brand. A missing brand is accepted and leaves the label empty, hence the leading space in one
  // expected text.
  void paymentMethod_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("without last4 is none") << R"({"brand":"visa"})" << "none";
    QTest::newRow("empty last4 is none") << R"({"brand":"visa","last4":""})" << "none";
    // A number is turned into text. Leading zeros, as in 0005 below, have to come as a string,
    // because JSON numbers cannot carry them.
    QTest::newRow("numeric last4") << R"({"brand":"visa","last4":4242})" << "Visa 4242";
    QTest::newRow("amex") << R"({"brand":"AMEX","last4":"0005"})" << "American Express 0005";
    QTest::newRow("american_express") << R"({"brand":"american_express","last4":"1"})" << "American Express 1";
    QTest::newRow("mtn") << R"({"brand":"mtn","last4":"77"})" << "MTN MoMo 77";
    QTest::newRow("unknown brand capitalised") << R"({"brand":"interac","last4":"9"})" << "Interac 9";
    QTest::newRow("no brand") << R"({"last4":"9"})" << " 9";
    QTest::newRow("not an object") << R"("4242")" << "none";
  }
  void paymentMethod() {
    QFETCH(QString, json);
    QFETCH(QString, expected);
    const auto method = PaymentMethodInfo::fromJson(parsed(json.toUtf8().constData()));
    QCOMPARE(method ? method->brandLabel() + QLatin1Char(' ') + method->last4() : QStringLiteral("none"), expected);
  }

  void invoiceFields_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    // The spaces around the text are ignored, and QString::number prints the parsed 12.50 as 12.5.
    // An invoice without a currency reads CAD.
    QTest::newRow("text amount 12.50 reads 12.5") << R"({"id":"a","amount":" 12.50 "})" << "12.5 CAD";
    QTest::newRow("non-number text is none") << R"({"id":"a","amount":"twelve"})" << "none CAD";
    QTest::newRow("object amount is none") << R"({"id":"a","amount":{}})" << "none CAD";
    QTest::newRow("lower-case currency upper-cased") << R"({"id":"a","amount":3,"currency":"xof"})" << "3 XOF";
  }
  void invoiceFields() {
    QFETCH(QString, json);
    QFETCH(QString, expected);
    const Invoice invoice = Invoice::fromJson(parsed(json.toUtf8().constData()));
    const QString amount = invoice.amount() ? QString::number(*invoice.amount()) : QStringLiteral("none");
    QCOMPARE(amount + QLatin1Char(' ') + invoice.currency(), expected);
  }

  // Several words share a class: paid with succeeded, uncollectible with expired. Review and
  // refunded are neither paid nor failed, and open or an empty status falls to pending.
  void invoiceStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<bool>("failed");
    QTest::newRow("paid") << "paid" << int(InvoiceStatusClass::paid) << true << false;
    QTest::newRow("succeeded") << "succeeded" << int(InvoiceStatusClass::paid) << true << false;
    QTest::newRow("review") << "review" << int(InvoiceStatusClass::review) << false << false;
    QTest::newRow("uncollectible") << "uncollectible" << int(InvoiceStatusClass::failed) << false << true;
    QTest::newRow("expired") << "expired" << int(InvoiceStatusClass::failed) << false << true;
    QTest::newRow("refunded") << "refunded" << int(InvoiceStatusClass::refunded) << false << false;
    QTest::newRow("open") << "open" << int(InvoiceStatusClass::pending) << false << false;
    QTest::newRow("none") << "" << int(InvoiceStatusClass::pending) << false << false;
  }
  void invoiceStatus() {
    QFETCH(QString, status);
    QFETCH(int, expected);
    QFETCH(bool, paid);
    QFETCH(bool, failed);
    const Invoice invoice = Invoice::fromJson(Json{{"id", "a"}, {"status", status.toStdString()}});
    QCOMPARE(int(invoiceStatusClass(invoice.status())), expected);
    QCOMPARE(invoice.isPaid(), paid);
    QCOMPARE(invoice.isFailed(), failed);
  }

  void invoicesList_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("ids");
    QTest::newRow("not a list") << R"({"invoices":{"id":"a"}})" << "";
    // Traced: b stays; the empty id, the entry without an id and the bare string go; a stays; the
    // number 7 becomes text. That leaves b,a,7.
    QTest::newRow("empty or missing ids dropped, order kept")
        << R"({"invoices":[{"id":"b"},{"id":""},{"amount":3},"x",{"id":"a"},{"id":7}]})" << "b,a,7";
  }
  void invoicesList() {
    QFETCH(QString, json);
    QFETCH(QString, ids);
    QStringList read;
    const BillingInfo info = BillingInfo::fromJson(parsed(json.toUtf8().constData()));
    for (const Invoice& invoice : info.invoices()) read << invoice.id();
    QCOMPARE(read.join(QLatin1Char(',')), ids);
  }
};

QTEST_GUILESS_MAIN(TestBillingRecords)
#include "tst_billing_records.moc"
