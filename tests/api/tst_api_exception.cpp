/*
 * Checks how an ApiException is built, from a response body or by the client itself, and which
 * text the user gets from it. Table rows hold a status, a body and a client code; the test builds
 * the matching exception and compares its message with the wanted text. The wanted English texts
 * are spelled out in english(), apart from the message catalog, so both a wrong key and a changed
 * text fail. A second, smaller table repeats some cases through the current interface language.
 */
#include <QTest>

#include "api/api_exception.h"
#include "l10n/l10n.h"
#include "l10n/languages.h"

using namespace tavro;
using Key = ApiErrorText::Key;

namespace {

// The English texts that each choice must show.
QString english(const ApiErrorText& t) {
  // There is no default case, so a compiler that warns about unhandled enum values points here
  // when a key is added. Only errorNetwork uses the argument and only errorUnexpected uses the
  // status.
  switch (t.key) {
    case Key::errorCaptivePortal:
      return "This Wi-Fi network requires sign-in or is blocking Tavro. Connect to the network, then try again.";
    case Key::errorNetwork:
      return QString("Unable to reach the server (%1). Check your connection and the server address.").arg(t.argument);
    case Key::errorInvalidResponse:
      return "The server's response could not be read. Check the server address.";
    case Key::turnstileCancelled:
      return "Security check canceled.";
    case Key::turnstileUnavailable:
      return "The security check is temporarily unavailable. Please try again in a few moments.";
    case Key::turnstileFailed:
      return "The security check didn't go through. Please try again.";
    case Key::errorSessionExpired:
      return "Your session has expired. Please log in again.";
    case Key::errorNotFound:
      return "Item not found. It may have been deleted.";
    case Key::errorInvalidData:
      return "Some information is invalid.";
    case Key::errorServer:
      return "The server ran into an error. Please try again in a moment.";
    case Key::errorUnexpected:
      return QString("Unexpected error (code %1).").arg(t.status);
    case Key::ownText:
      break;
  }
  // Reached for ownText, whose wording comes from the response. A row that asks for it by mistake
  // gets this marker and fails.
  return "<own text must not reach the catalog>";
}

Json parse(const char* text) { return text ? Json::parse(text) : Json(); }

}  // namespace

class TestApiException : public QObject {
  Q_OBJECT

 private slots:
  // One body mixes the awkward cases: an empty message counts as absent, the number 42 is read as
  // the text "42", and a field may hold a single string or a list. Members without a meaning of
  // their own, such as x, stay reachable through body().
  void readsErrorBodies() {
    const ApiException e = ApiException::fromResponse(
        422, parse(R"({"message":"","code":42,"errors":{"email":"taken","name":["a","b"],"age":[]},"x":1})"));
    QCOMPARE(e.statusCode(), 422);
    QVERIFY(!e.serverMessage());
    QCOMPARE(e.code(), QString("42"));
    QVERIFY(!e.baseUrl());
    // The empty list of age still counts as an entry, but fieldError() has no first text to return
    // for it. Entries are compared by position, so they must keep the order of the body: sorted by
    // name, age would come first.
    QCOMPARE(e.fieldErrors().size(), size_t(3));
    QCOMPARE(e.fieldErrors()[0].first, QString("email"));
    QCOMPARE(e.fieldErrors()[0].second, QStringList{"taken"});
    QCOMPARE(e.fieldErrors()[1].second, (QStringList{"a", "b"}));
    QCOMPARE(e.fieldError("name"), QString("a"));
    QVERIFY(!e.fieldError("age"));
    QVERIFY(!e.fieldError("missing"));
    QCOMPARE(e.body()["x"].get<int>(), 1);

    // A list of errors has no field names and yields no field errors, while the message next to it
    // is still read.
    const ApiException listErrors = ApiException::fromResponse(422, parse(R"({"errors":["a"],"message":"m"})"));
    QVERIFY(listErrors.fieldErrors().empty());
    QCOMPARE(listErrors.serverMessage(), QString("m"));

    // A null, a list and a bare string are each replaced by an empty object, so body() can be
    // searched for members whatever the service sent.
    for (const Json& body : {Json(), Json::array({1}), Json("text")}) {
      const ApiException e2 = ApiException::fromResponse(500, body);
      QVERIFY(e2.body().is_object() && e2.body().empty());
      QVERIFY(!e2.code() && !e2.serverMessage());
    }
  }

  void clientCodes() {
    const ApiException net = ApiException::network("https://a.example");
    QCOMPARE(net.statusCode(), 0);
    QCOMPARE(net.code(), QString("network"));
    QCOMPARE(net.baseUrl(), QString("https://a.example"));
    QCOMPARE(net.toString(), QString("ApiException(0, network, null)"));
    QVERIFY(ApiException::captivePortal("b").isCaptivePortal());
    QCOMPARE(ApiException::invalidResponse(201).statusCode(), 201);
    QCOMPARE(ApiException::turnstileCancelled().statusCode(), 499);
    // Both answers have status 400, so the code alone decides: turnstile_failed asks for a new
    // check, turnstile_unavailable does not.
    QVERIFY(ApiException::fromResponse(400, parse(R"({"code":"turnstile_failed"})")).needsTurnstile());
    QVERIFY(!ApiException::fromResponse(400, parse(R"({"code":"turnstile_unavailable"})")).needsTurnstile());
    QCOMPARE(ApiException::fromResponse(403, parse(R"({"code":"c","message":"m"})")).toString(),
             QString("ApiException(403, c, m)"));
  }

  void userText_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("clientCode");  // a code set by the client, with a base URL
    QTest::addColumn<QString>("expected");

    const auto row = [](const char* name, int status, const char* body, const char* code, QString expected) {
      QTest::newRow(name) << status << QByteArray(body) << QString(code) << expected;
    };
    // The network error has status 0 too, so the code must be looked at before the status.
    row("captive portal beats status 0", 0, "", "captive_portal", english({Key::errorCaptivePortal}));
    row("network with base", 0, "", "network", english({Key::errorNetwork, "https://base.example"}));
    row("invalid response", 200, "", "invalid_response", english({Key::errorInvalidResponse}));
    row("turnstile cancelled", 499, "", "turnstile_cancelled", english({Key::turnstileCancelled}));
    // For turnstile codes the service's message wins, and the catalog text is the fallback in the
    // next row. The code also beats the status, as a plain 503 gives errorServer.
    row("turnstile unavailable, own text", 503, R"({"code":"turnstile_unavailable","message":"Wait"})", "", "Wait");
    row("turnstile unavailable", 503, R"({"code":"turnstile_unavailable"})", "", english({Key::turnstileUnavailable}));
    row("turnstile required, own text", 400, R"({"code":"turnstile_required","message":"Solve"})", "", "Solve");
    row("turnstile failed", 400, R"({"code":"turnstile_failed"})", "", english({Key::turnstileFailed}));
    row("401 hides the service's text", 401, R"({"message":"Nope"})", "", english({Key::errorSessionExpired}));
    row("419", 419, "", "", english({Key::errorSessionExpired}));
    row("404 hides the service's text", 404, R"({"message":"Gone"})", "", english({Key::errorNotFound}));
    // The first text of the first field wins, so "taken" is shown and not "bad", "x" or M. If that
    // field's list is empty the message is next, and with neither the catalog text remains.
    row("422 first field error", 422, R"({"message":"M","errors":{"email":["taken","bad"],"n":["x"]}})", "", "taken");
    row("422 empty first field falls to message", 422, R"({"message":"M","errors":{"email":[]}})", "", "M");
    row("422 bare", 422, "", "", english({Key::errorInvalidData}));
    row("503 hides the service's text", 503, R"({"message":"Down"})", "", english({Key::errorServer}));
    row("403 with text", 403, R"({"message":"Forbidden here"})", "", "Forbidden here");
    row("403 bare", 403, "", "", english({Key::errorUnexpected, {}, 403}));
    row("426 update required", 426, R"({"code":"update_required"})", "", english({Key::errorUnexpected, {}, 426}));
  }

  void userText() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, clientCode);
    QFETCH(QString, expected);
    // A client code picks the factory and leaves the body column unused; of the four, only
    // invalid_response takes the status from the row. An empty body becomes a null Json, because
    // parsing an empty text would throw.
    const ApiException e =
        clientCode == "network"            ? ApiException::network("https://base.example")
        : clientCode == "captive_portal"   ? ApiException::captivePortal("https://base.example")
        : clientCode == "invalid_response" ? ApiException::invalidResponse(status)
        : clientCode == "turnstile_cancelled"
            ? ApiException::turnstileCancelled()
            : ApiException::fromResponse(status, body.isEmpty() ? Json() : Json::parse(body.toStdString()));
    // English is passed in, so the result does not depend on the language of the machine.
    QCOMPARE(e.message(*lookupAppLocalizations(QLocale("en"))), expected);
  }

  void textInTheInterfaceLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("unexpected");
    QTest::addColumn<QString>("server");
    QTest::newRow("en") << "en"
                        << "Unable to reach the server (https://a.example). Check your connection and the server address."
                        << "Unexpected error (code 409)."
                        << "The server ran into an error. Please try again in a moment.";
    QTest::newRow("fr") << "fr"
                        << QString::fromUtf8("Impossible de joindre le serveur (https://a.example). Vérifiez votre "
                                             "connexion et l'adresse du serveur.")
                        << "Erreur inattendue (code 409)."
                        << QString::fromUtf8("Le serveur a rencontré une erreur. Veuillez réessayer dans un instant.");
  }

  void textInTheInterfaceLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, network);
    QFETCH(QString, unexpected);
    QFETCH(QString, server);
    // The calls below name no language and depend on this object, which lives until the test ends.
    L10n scope(language);
    QCOMPARE(ApiException::network("https://a.example").message(), network);
    QCOMPARE(ApiException::fromResponse(409, Json()).message(), unexpected);
    QCOMPARE(ApiException::fromResponse(502, Json{{"message", "Bad gateway"}}).message(), server);
    // The service's own text is shown as it came, in any language.
    QCOMPARE(ApiException::fromResponse(403, Json{{"message", "Nope"}}).message(), QString("Nope"));
  }

  void networkTextWithoutBase() {
    // Uses the constructor because network() takes a base URL. Without one the key stays
    // errorNetwork and the argument is empty.
    const ApiException e(0, {.code = QString("network")});
    QCOMPARE(e.userText(), (ApiErrorText{Key::errorNetwork, QString()}));
  }
};

QTEST_GUILESS_MAIN(TestApiException)
#include "tst_api_exception.moc"
