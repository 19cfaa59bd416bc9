// The rules behind the sign-in screens: the error texts, the session notice,
// the e-mail check, the code field's filter and single report, its cell
// sizes, and the legal notice's links.

#include <QSignalSpy>
#include <QTest>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "l10n/languages.h"
#include "auth/code_input_controller.h"
#include "services/sign_in_texts.h"
#include "markdown/tagged_texts.h"

using namespace tavro;

class TestSignInRules : public QObject {
  Q_OBJECT

 private:
  // Created in initTestCase, which QTest runs before the other test functions and their data
  // functions, so the tables can already read texts from it.
  std::unique_ptr<L10n> l10n_;
  const AppLocalizations& l10n() const { return *l10n_->l10n(); }

 private slots:
  void initTestCase() { l10n_ = std::make_unique<L10n>(QStringLiteral("en")); }

  void authErrorTexts_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    // A message from the service is shown as it came, ahead of the app's own text for the code.
    QTest::newRow("service's message") << 422 << R"({"code":"invalid_code","message":"Nope."})"
                                       << "Nope.";
    // A message of blanks only counts as missing, so the text for the code is used.
    QTest::newRow("blank message, known code") << 422 << R"({"code":"invalid_code","message":"  "})"
                                               << "This code is incorrect. Check it and try again.";
    QTest::newRow("expired") << 410 << R"({"code":"expired_code"})"
                             << "This code has expired. Request a new one.";
    // This row and the next share status 429 and differ only in the code, so the text cannot be
    // chosen by status alone.
    QTest::newRow("attempts") << 429 << R"({"code":"too_many_attempts"})"
                              << "Too many attempts for this code. Request a new one.";
    QTest::newRow("codes") << 429 << R"({"code":"too_many_codes"})"
                           << "Too many codes requested. Wait a few minutes before trying again.";
    // For a 500 both the code and the message "x" are ignored in favour of the general server
    // text.
    QTest::newRow("server error wins over the code")
        << 500 << R"({"code":"invalid_code","message":"x"})" << l10n_->l10n()->errorServer();
    QTest::newRow("invalid response") << 200 << R"({"code":"invalid_response"})"
                                      << l10n_->l10n()->errorInvalidResponse();
    // An unknown code without a message falls back to the text for the status, here 404.
    QTest::newRow("other code: the general text") << 404 << R"({"code":"gone"})" << l10n_->l10n()->errorNotFound();
  }
  void authErrorTexts() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, text);
    QCOMPARE(authErrorText(l10n(), ApiException::fromResponse(status, Json::parse(body.toStdString()))), text);
  }

  void providerErrorTexts() {
    QCOMPARE(providerErrorText(l10n(), "provider_not_configured", AuthProvider::github),
             QString("Logging in with GitHub isn't available right now."));
    QCOMPARE(providerErrorText(l10n(), "session_expired", AuthProvider::google),
             QString("This login link has expired. Please start again."));
    QCOMPARE(providerErrorText(l10n(), "invalid_id_token", AuthProvider::apple),
             QString("Your Apple login couldn't be verified. Try again."));
    QCOMPARE(providerErrorText(l10n(), "email_not_verified", AuthProvider::google),
             QString("An account already exists with this email. Log in with a code sent by email."));
    QCOMPARE(providerErrorText(l10n(), "failed", AuthProvider::google),
             QString("Logging in with Google failed. Try again."));
    // An unknown word gets the same general text as "failed", with the provider's name filled in,
    // and the word itself is never shown.
    QCOMPARE(providerErrorText(l10n(), "whatever", AuthProvider::github),
             QString("Logging in with GitHub failed. Try again."));
  }

  void sessionNotices() {
    QCOMPARE(sessionNoticeText(l10n(), SessionNotice::expired),
             QString("Your session has expired. Please log in again."));
    QCOMPARE(sessionNoticeText(l10n(), SessionNotice::guestEnded),
             QString("Your guest session has ended. Continue without an account or log in."));
    // An empty text stands for "no notice".
    QVERIFY(sessionNoticeText(l10n(), SessionNotice::none).isEmpty());
  }

  void emailRules_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("problem");
    const QString required = l10n_->l10n()->validationEmailRequired();
    const QString invalid = l10n_->l10n()->validationEmailInvalid();
    QTest::newRow("empty") << "" << required;
    // The input is trimmed before it is checked, so blanks alone count as empty and not as
    // invalid, and the blanks around a good address in the next row do no harm.
    QTest::newRow("blanks only") << "   " << required;
    QTest::newRow("blanks around") << "  a@b.co  "
                                   << "";
    QTest::newRow("no dot after the at sign") << "a@b" << invalid;
    QTest::newRow("blank inside") << "a b@c.de" << invalid;
    // A no-break space, which is easily pasted along, counts as a blank too.
    QTest::newRow("no-break space inside") << QString("a\u00A0b@c.de") << invalid;
    QTest::newRow("two at signs") << "a@b@c.de" << invalid;
    QTest::newRow("empty last part") << "a@b." << invalid;
  }
  void emailRules() {
    QFETCH(QString, email);
    QFETCH(QString, problem);
    // No problem and an empty text compare as equal here, so "" in the table means that the
    // address is accepted.
    QCOMPARE(emailProblem(l10n(), email).value_or(QString()), problem);
  }

  // Each row: the texts written in turn, and the codes reported.
  void codeInput_data() {
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("reported");
    // Each write replaces the whole text, as a field does. The code is reported once, when the
    // sixth digit arrives.
    QTest::newRow("typed digit by digit")
        << QStringList{"1", "12", "123", "1234", "12345", "123456"}
        << QStringList{"1", "12", "123", "1234", "12345", "123456"} << QStringList{"123456"};
    QTest::newRow("pasted with a blank") << QStringList{"123 456"} << QStringList{"123456"} << QStringList{"123456"};
    // "a1b2c3" leaves "123", which is too short to report; "12345678" is cut to "123456" and
    // reported.
    QTest::newRow("letters dropped, first six kept")
        << QStringList{"a1b2c3", "12345678"} << QStringList{"123", "123456"} << QStringList{"123456"};
    QTest::newRow("same code twice: once")
        << QStringList{"123456", "123456"} << QStringList{"123456", "123456"} << QStringList{"123456"};
    // Going back to five digits forgets the last reported code, so completing the same code again
    // counts as a new attempt.
    QTest::newRow("shorter, then the same again: twice")
        << QStringList{"123456", "12345", "123456"} << QStringList{"123456", "12345", "123456"}
        << QStringList{"123456", "123456"};
    // These characters are digits in Unicode, so a general digit test would let them through; only
    // 0 to 9 are kept.
    QTest::newRow("Arabic-Indic digits are not taken")
        << QStringList{QString("١٢٣")} << QStringList{""} << QStringList{};
  }
  void codeInput() {
    QFETCH(QStringList, writes);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, reported);
    CodeInputController input;
    QSignalSpy completed(&input, &CodeInputController::completed);
    for (qsizetype i = 0; i < writes.size(); ++i) {
      input.setText(writes[i]);
      // Checked after every write and not just at the end, so each row needs as many kept texts as
      // writes.
      QCOMPARE(input.text(), kept[i]);
    }
    QStringList got;
    for (const auto& call : completed) got << call.at(0).toString();
    QCOMPARE(got, reported);
  }

  // While disabled, a written code is neither reported nor remembered: a
  // later change reports it.
  void codeInputWhileDisabled() {
    CodeInputController input;
    QSignalSpy completed(&input, &CodeInputController::completed);
    QSignalSpy text(&input, &CodeInputController::textChanged);
    input.setEnabled(false);
    input.setText("123456");
    QCOMPARE(completed.count(), 0);
    input.setEnabled(true);
    // The text was stored while the input was disabled, so writing it again changes nothing and
    // reports nothing. The shorter text and then the full one are real changes, and the second of
    // them reports.
    input.setText("123456");
    QCOMPARE(completed.count(), 0);
    input.setText("12345");
    input.setText("123456");
    QCOMPARE(completed.count(), 1);
    // A rejected character still tells the field to show the kept text.
    text.clear();
    input.setText("123456x");
    QCOMPARE(text.count(), 1);
    // The cells count from 0 to 5. With six digits entered, the active cell stays on the last one
    // and does not move to 6.
    QCOMPARE(input.activeIndex(), 5);
  }

  void codeCells_data() {
    QTest::addColumn<qreal>("available");
    QTest::addColumn<QSizeF>("cell");
    // Six cells of 42 take 252 of the 300 and leave 48 for the space between them. The height is
    // 1.18 times the width: 42 * 1.18 = 49.56.
    QTest::newRow("300") << 300.0 << QSizeF(42, 49.56);
    // The width stops growing at 58, and the height at 64, although 58 * 1.18 would be 68.44.
    QTest::newRow("1000") << 1000.0 << QSizeF(58, 64);
    // The width does not go below 36 nor the height below 48, so six cells need 216 and are wider
    // than the 100 available.
    QTest::newRow("narrow") << 100.0 << QSizeF(36, 48);
  }
  void codeCells() {
    QFETCH(qreal, available);
    QFETCH(QSizeF, cell);
    const QSizeF got = CodeInputController::cellSize(available);
    // The sizes are computed in floating point, so they are compared with a tolerance.
    QVERIFY(qFuzzyCompare(got.width(), cell.width()));
    QVERIFY(qFuzzyCompare(got.height(), cell.height()));
  }

  // The legal notice keeps its three links in every language, in order.
  void legalNoticeLinksInEveryLanguage_data() {
    QTest::addColumn<QString>("language");
    // The languages are listed by hand, so a new translation is covered only once its code is
    // added here.
    for (const char* code : {"ar", "de", "en", "es", "fr", "pt"}) QTest::newRow(code) << QString::fromLatin1(code);
  }
  void legalNoticeLinksInEveryLanguage() {
    QFETCH(QString, language);
    const auto catalog = lookupAppLocalizations(QLocale(language));
    const InlineText notice = parseTaggedText(catalog->authLegalNotice(), {"terms", "aup", "privacy"});
    QStringList linked;
    for (const InlineRun& run : notice.runs())
      if (run.flags & InlineRun::link) linked << notice.targets().value(run.target);
    // Comparing the whole list catches a link that a translation lost, repeated or moved.
    QCOMPARE(linked, (QStringList{"terms", "aup", "privacy"}));
    // A "<" left in the text would be a tag that the parser did not take, for example one
    // misspelled in a translation.
    QVERIFY(!notice.text().contains('<'));
  }
};

QTEST_MAIN(TestSignInRules)
#include "tst_sign_in_rules.moc"
