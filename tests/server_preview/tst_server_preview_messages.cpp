// The sentences of the server preview pane for the service's codes.
#include <QTest>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "server_preview/server_preview_messages.h"

using namespace tavro;

namespace {

// The catalog is created on the first call and, being a static local, lives until the process
// ends, so the returned reference stays valid in later tests. The rows below quote this English
// catalog word for word: rewording a sentence there means changing it here too.
const AppLocalizations& en() {
  static const std::unique_ptr<AppLocalizations> catalog = AppLocalizations::create(QStringLiteral("en"));
  return *catalog;
}

}  // namespace

class TestServerPreviewMessages : public QObject {
  Q_OBJECT

 private slots:
  // The wait arrives in seconds and is told in whole minutes, rounded up and never below one: 60 s
  // gives 1 min, 61 s gives 2 min, 0 s still gives 1 min, and 3600 s gives 60 min rather than an
  // hour.
  void refusals_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("wait of 60 s") << R"({"code":"too_many_previews","retry_after":60})"
                                  << "You've launched many previews in a short time. Try again in 1 min.";
    QTest::newRow("wait of 61 s") << R"({"code":"too_many_previews","retry_after":61})"
                                  << "You've launched many previews in a short time. Try again in 2 min.";
    QTest::newRow("wait of 0 s") << R"({"code":"too_many_previews","retry_after":0})"
                                 << "You've launched many previews in a short time. Try again in 1 min.";
    QTest::newRow("wait of an hour") << R"({"code":"too_many_previews","retry_after":3600})"
                                     << "You've launched many previews in a short time. Try again in 60 min.";
    // Without retry_after there is no number to put in the catalog's sentence, so the message sent
    // in the body is shown instead.
    QTest::newRow("no wait, the server's words") << R"({"code":"too_many_previews","message":"Slow down"})"
                                                 << "Slow down";
    // The text "soon" can't be read as a time, so the sentence says nothing about when the quota
    // returns and keeps the advice about credits.
    QTest::newRow("quota without a readable time") << R"({"code":"preview_quota_exceeded","resets_at":"soon"})"
                                                   << "You've used all of today's preview minutes. Add credits to keep going now.";
    // The engine outranks the reason: with "browser" the text is about the app's own preview,
    // although windows_only alone would point to another kind of refusal.
    QTest::newRow("browser engine") << R"({"code":"preview_unsupported_stack","engine":"browser","reason":"windows_only"})"
                                    << "This creation is shown directly in the app's preview: it doesn't need a server.";
    QTest::newRow("stopped for the quota") << R"({"code":"preview_stopped","reason":"quota"})"
                                           << "Today's preview minutes are used up. They come back at midnight (UTC), or add credits.";
    QTest::newRow("account") << R"({"code":"account_required"})"
                             << "Create a free account to run your projects in the preview.";
  }
  // The status is 429 for all rows, even for account_required, so the differences between the
  // sentences come from the body alone.
  void refusals() {
    QFETCH(QString, body);
    QFETCH(QString, text);
    const ApiException error = ApiException::fromResponse(429, Json::parse(body.toStdString()));
    QCOMPARE(serverPreviewRefusalText(en(), error), text);
  }

  // The code is known, but there is neither a wait nor a message to show. The expected text is
  // asked from the error itself instead of being quoted, so this test holds even if that general
  // wording changes.
  void refusalWithoutAnythingFallsBackToTheErrorsOwnText() {
    const ApiException error = ApiException::fromResponse(429, Json{{"code", "too_many_previews"}});
    QCOMPARE(serverPreviewRefusalText(en(), error), error.message(en()));
  }

  void failures_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    // This row and the next share the code unsupported_stack, and the reason decides between them:
    // native_mobile lets "Use Xcode" through, while windows_only replaces "Nope" with the
    // catalog's sentence.
    QTest::newRow("native mobile keeps the server's words") << "unsupported_stack" << "native_mobile" << "Use Xcode" << "Use Xcode";
    QTest::newRow("windows only takes the catalog's")
        << "unsupported_stack" << "windows_only" << "Nope"
        << "This is a Windows app (WPF or Windows Forms): the preview runs on Linux and can't show it. Download the project (.zip) and run it on a Windows PC.";
    // For a code the catalog doesn't know, a message is shown as it came, and the general sentence
    // is used when there is none.
    QTest::newRow("unknown code without a message") << "weird" << "" << "" << "The preview ran into an error.";
    QTest::newRow("unknown code with a message") << "weird" << "" << "Disk full" << "Disk full";
  }
  void failures() {
    QFETCH(QString, code);
    QFETCH(QString, reason);
    QFETCH(QString, message);
    QFETCH(QString, text);
    // A table column can't leave a QString out, so an empty cell stands for a missing message or
    // reason and becomes nullopt here.
    const ServerPreviewError error{code, message.isEmpty() ? std::nullopt : std::optional(message),
                                   reason.isEmpty() ? std::nullopt : std::optional(reason)};
    QCOMPARE(serverPreviewFailureText(en(), error), text);
    // A failure that carries no error at all ends in the same general sentence as an unknown code
    // without a message.
    QCOMPARE(serverPreviewFailureText(en(), std::nullopt), QStringLiteral("The preview ran into an error."));
  }

  void labels() {
    // The steps "ready" and "starting" share one sentence, so passing from one to the other
    // doesn't change the text on screen.
    QCOMPARE(serverPreviewStepText(en(), QStringLiteral("ready")), serverPreviewStepText(en(), QStringLiteral("starting")));
    QCOMPARE(serverPreviewStepText(en(), std::nullopt), QStringLiteral("Preparing the project…"));
    QCOMPARE(serverPreviewLanguageName(QStringLiteral("cpp")), std::optional<QString>(QStringLiteral("C++")));
    // A language without a display name comes back as its own code, not as nothing.
    QCOMPARE(serverPreviewLanguageName(QStringLiteral("zig")), std::optional<QString>(QStringLiteral("zig")));
    // An unknown warning gives no text, unlike an unknown failure, which still gets a general
    // sentence.
    QVERIFY(!serverPreviewWarningText(en(), QStringLiteral("other")));
    // Remaining time is rounded down, the opposite of the retry wait above: 59 s counts as 0 min
    // and 119 s as 1. A negative rest is held at 0.
    QCOMPARE(serverPreviewMinutesLeft(59), 0);
    QCOMPARE(serverPreviewMinutesLeft(119), 1);
    QCOMPARE(serverPreviewMinutesLeft(-5), 0);
  }
};

QTEST_GUILESS_MAIN(TestServerPreviewMessages)
#include "tst_server_preview_messages.moc"
