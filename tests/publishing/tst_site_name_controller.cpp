// The site-name field's state: the formatter, the first proposal, the
// debounced check with stale answers dropped, the first answer's adoption,
// refusals and failures, and the rename mode.

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include "api/api_exception.h"
#include "l10n/l10n.h"
#include "publishing/site_name_controller.h"
#include "support/api_test_support.h"
#include "support/manual_clock.h"

using tavro::ApiException;
using tavro::SiteNameCheck;
using tavro::SiteNameController;
using tavro::SiteNameEdit;
using Status = tavro::SiteNameController::Status;
using namespace std::chrono_literals;

// One check that the test answers when it wants.
class NameCheckGate : public QObject {
  Q_OBJECT
 signals:
  // Carries no data: the test stores the reply in the AskedCheck first, and the resumed coroutine
  // reads it from there.
  void answered();
};

// One request that the controller made. Exactly one of answer and refusal must be set before the
// gate emits, because the resumed coroutine throws the refusal if there is one and otherwise
// dereferences answer without a test.
struct AskedCheck {
  QString name;
  std::optional<SiteNameCheck> answer;
  std::optional<ApiException> refusal;
  // Each request has its own gate, so a test can answer a later request before an earlier one.
  std::unique_ptr<NameCheckGate> gate = std::make_unique<NameCheckGate>();
};

// The check function of a controller, with every name it was asked.
struct NameChecks {
  // In the order of asking, which gives the index for answer() and refuse(). The pointers are
  // shared because a suspended coroutine holds its entry too, while the vector may grow and move
  // its elements.
  std::vector<std::shared_ptr<AskedCheck>> asked;
  /// Answers at once instead of waiting for the test.
  std::function<SiteNameCheck(const QString&)> immediate;

  // The returned function captures this, so the NameChecks must outlive the controller that holds
  // it; the tests declare it first for that reason. After the wait the coroutine uses only entry,
  // a local of its own frame.
  SiteNameController::CheckFunction function() {
    return [this](QString name) -> QCoro::Task<SiteNameCheck> {
      auto entry = std::make_shared<AskedCheck>();
      entry->name = name;
      asked.push_back(entry);
      // The name is recorded before this branch, so asked counts immediate answers too. The check
      // then ends without ever waiting on its gate.
      if (immediate) co_return immediate(name);
      co_await qCoro(entry->gate.get(), &NameCheckGate::answered);
      if (entry->refusal) throw *entry->refusal;
      co_return *entry->answer;
    };
  }
  // The answer is stored before the signal, since emitting may resume the coroutine at once.
  // Events are then processed so that work queued by the reply is done before the test compares
  // anything. An index that was never asked makes at() throw.
  void answer(std::size_t index, SiteNameCheck check) {
    asked.at(index)->answer = std::move(check);
    emit asked.at(index)->gate->answered();
    QCoreApplication::processEvents();
  }
  void refuse(std::size_t index, ApiException error) {
    asked.at(index)->refusal = std::move(error);
    emit asked.at(index)->gate->answered();
    QCoreApplication::processEvents();
  }
  // Checks a test left waiting end with the fixture, so their coroutines finish.
  ~NameChecks() {
    // Entries served by immediate also have neither field set, so they get the signal too; their
    // coroutines have already returned and nothing waits there.
    for (const std::shared_ptr<AskedCheck>& entry : asked) {
      if (entry->answer || entry->refusal) continue;
      entry->refusal = ApiException::fromResponse(503, tavro::Json::object());
      emit entry->gate->answered();
    }
    QCoreApplication::processEvents();
  }
};

// Echoes the name it is given as available. It also serves as the immediate function, where each
// name asked is then free.
SiteNameCheck freeName(const QString& name) { return SiteNameCheck({.name = name, .available = true}); }

ApiException refusalWith(int status, const tavro::Json& body) { return ApiException::fromResponse(status, body); }

class TestSiteNameController : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;

 private slots:
  // Fixes the language before any test, because a status text is compared in English.
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  // The caret is a position in the text: cursor is where it stands in typed, caret where it must
  // stand in shown.
  void theFormatterKeepsTheSiteNameFormAndTheCaret_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("composing");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caret");
    QTest::newRow("words") << "Mon Site" << 8 << false << "mon-site" << 8;
    QTest::newRow("accents") << "Été 2024" << 8 << false << "ete-2024" << 8;
    QTest::newRow("trailing dash kept") << "my-" << 3 << false << "my-" << 3;
    // The caret follows the normalised text before it: "ab " becomes "ab-", so it stays at 3
    // although the second blank disappears from the whole text.
    QTest::newRow("caret after the normalised prefix") << "ab  cd" << 3 << false << "ab-cd" << 3;
    // While an input method composes, text and caret come back untouched, capital and accent
    // included.
    QTest::newRow("input method composing") << "Ét" << 2 << true << "Ét" << 2;
    const QString sixty = QString(60, QLatin1Char('a'));
    // The caret is held within the shortened text: 60 becomes 40.
    QTest::newRow("paste cut at 40") << sixty << 60 << false << QString(40, QLatin1Char('a')) << 40;
    // The typed text is "abX Ycd" with the caret after the pasted "X Y". The prefix "abX Y"
    // normalises to "abx-y", five characters, so the caret stays before "cd".
    QTest::newRow("paste in the middle") << QStringLiteral("ab") + QStringLiteral("X Y") + QStringLiteral("cd") << 5
                                         << false << "abx-ycd" << 5;
  }
  void theFormatterKeepsTheSiteNameFormAndTheCaret() {
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(bool, composing);
    QFETCH(QString, shown);
    QFETCH(int, caret);
    // The outer parentheses are needed: without them the preprocessor would split the braced value
    // at its comma into two macro arguments.
    QCOMPARE(tavro::formatSiteNameEdit(typed, cursor, composing), (SiteNameEdit{shown, caret}));
  }

  // An empty conversationTitle in a row means that there is no conversation title at all.
  void theFirstProposalComesFromTheTitles_data() {
    QTest::addColumn<QString>("creationTitle");
    QTest::addColumn<QString>("conversationTitle");
    QTest::addColumn<QString>("start");
    // Only the part before the separator is kept. Case and accents stay, since this start is not
    // yet in site-name form.
    QTest::newRow("separator") << "Boulangerie | Accueil" << "" << "Boulangerie";
    QTest::newRow("colon") << "Atelier: poterie" << "" << "Atelier";
    QTest::newRow("dash between blanks") << "  Café - menu" << "" << "Café";
    QTest::newRow("conversation title") << "" << "Plan de révision" << "Plan de révision";
    // The default title says nothing about the site, so it is passed over and the fixed word
    // "creation" is used.
    QTest::newRow("default conversation title") << "" << "Nouvelle conversation" << "creation";
  }
  void theFirstProposalComesFromTheTitles() {
    QFETCH(QString, creationTitle);
    QFETCH(QString, conversationTitle);
    QFETCH(QString, start);
    const std::optional<QString> conversation =
        conversationTitle.isEmpty() ? std::nullopt : std::optional(conversationTitle);
    QCOMPARE(tavro::siteNameStart(creationTitle, conversation), start);
  }

  void typingMakesOneCheckPerPause() {
    tavro::test::ManualClock timers;
    NameChecks checks;
    checks.immediate = freeName;
    SiteNameController names(checks.function(), QStringLiteral("Boulangerie | Accueil"));
    // The controller only normalises the start it receives. It does not cut at the separator as
    // siteNameStart does, so both words remain.
    QCOMPARE(names.text(), QStringLiteral("boulangerie-accueil"));
    // The opening check waits on a zero-delay timer rather than leaving from the constructor, so
    // the clock must be advanced even by nothing.
    timers.advance(0ms);
    QCOMPARE(checks.asked.size(), std::size_t(1));
    QCOMPARE(names.status(), Status::Available);

    // Five keystrokes, each within 350 ms of the one before: one check.
    QString text = QStringLiteral("boul");
    // Each edit restarts the 350 ms wait and shows Checking at once, before any request. After the
    // last key only 300 ms have passed, so the count is still the opening check; the 50 ms that
    // follow complete the pause.
    for (const QChar key : QStringLiteral("anger")) {
      text += key;
      names.edit(text, int(text.size()));
      QCOMPARE(names.status(), Status::Checking);
      timers.advance(300ms);
    }
    QCOMPARE(checks.asked.size(), std::size_t(1));
    timers.advance(50ms);
    QCOMPARE(checks.asked.size(), std::size_t(2));
    QCOMPARE(checks.asked.back()->name, QStringLiteral("boulanger"));
    QVERIFY(names.canSubmit());

    // "my" breaks the rule: no request, and it cannot be submitted.
    names.edit(QStringLiteral("my-"), 3);
    // The field keeps the trailing dash so that typing can go on, while name() drops it. What is
    // judged is "my", two characters, under the minimum of 3.
    QCOMPARE(names.text(), QStringLiteral("my-"));
    QCOMPARE(names.name(), QStringLiteral("my"));
    timers.advance(350ms);
    QCOMPARE(checks.asked.size(), std::size_t(2));
    QCOMPARE(names.status(), Status::Invalid);
    QCOMPARE(names.statusText(), QStringLiteral("Letters, numbers and hyphens only (3 to 40)"));
    QVERIFY(!names.canSubmit());

    // A move of the caret alone checks nothing.
    names.edit(QStringLiteral("my-"), 1);
    QCOMPARE(timers.active(), 0);
  }

  // Both checks are in flight together: index 0 asks for "potager", index 1 for "potagers". Only
  // the reply to the latest name may set the status or the text, whatever the order of arrival.
  void aSlowAnswerForAnOlderNameChangesNothing() {
    tavro::test::ManualClock timers;
    NameChecks checks;
    SiteNameController names(checks.function(), QStringLiteral("potager"), true);
    timers.advance(0ms);
    names.edit(QStringLiteral("potagers"), 8);
    timers.advance(350ms);
    QCOMPARE(checks.asked.size(), std::size_t(2));
    // The first answer comes last, and names another free name: dropped.
    checks.answer(1, SiteNameCheck({.name = "potagers", .available = false, .reason = "reserved"}));
    checks.answer(0, freeName(QStringLiteral("jardin")));
    QCOMPARE(names.status(), Status::Reserved);
    QCOMPARE(names.text(), QStringLiteral("potagers"));
  }

  void theFirstAnswerMayFillTheField() {
    tavro::test::ManualClock timers;
    NameChecks checks;
    // Too short once normalised: sent as it is, and the service's name taken.
    SiteNameController names(checks.function(), QStringLiteral(" 日本 "), true);
    timers.advance(0ms);
    QCOMPARE(checks.asked.at(0)->name, QStringLiteral("日本"));
    // Created after the check was sent, so it counts only the replacement made by the answer.
    QSignalSpy replaced(&names, &SiteNameController::textReplaced);
    checks.answer(0, freeName(QStringLiteral("nihon")));
    QCOMPARE(names.text(), QStringLiteral("nihon"));
    QCOMPARE(names.status(), Status::Available);
    QCOMPARE(replaced.size(), 1);
    // The adopted name came from the service as available, so a full second passes without another
    // request.
    timers.advance(1s);
    QCOMPARE(checks.asked.size(), std::size_t(1));

    // Refused with a suggestion: the suggestion is adopted and checked at once.
    NameChecks second;
    SiteNameController taken(second.function(), QStringLiteral("atelier"), true);
    timers.advance(0ms);
    second.answer(0, SiteNameCheck({.name = "atelier", .available = false, .reason = "taken", .suggestion = "atelier-2"}));
    QCOMPARE(taken.text(), QStringLiteral("atelier-2"));
    QCOMPARE(taken.status(), Status::Checking);
    // An adopted suggestion has not been confirmed yet, so it is asked for, but without the 350 ms
    // typing pause.
    timers.advance(0ms);
    QCOMPARE(second.asked.at(1)->name, QStringLiteral("atelier-2"));
  }

  void afterTypingAnswersNeverReplaceTheText() {
    tavro::test::ManualClock timers;
    NameChecks checks;
    SiteNameController names(checks.function(), QStringLiteral("atelier"), true);
    names.edit(QStringLiteral("atelier-bois"), 12);
    timers.advance(350ms);
    // The first check never went: the edit came before its timer.
    QCOMPARE(checks.asked.size(), std::size_t(1));
    // An unavailable answer without a reason counts as Taken. Since the text was edited, the
    // suggestion is only offered, though this controller is built like the one above that adopted
    // it.
    checks.answer(0, SiteNameCheck({.name = "atelier-bois", .available = false, .suggestion = "atelier-bois-2"}));
    QCOMPARE(names.text(), QStringLiteral("atelier-bois"));
    QCOMPARE(names.status(), Status::Taken);
    QCOMPARE(names.suggestion(), QStringLiteral("atelier-bois-2"));
    // Taking the suggestion is an explicit choice, so its check also leaves at 0 ms. It stays
    // unanswered here and is ended by the destructor of checks.
    names.useSuggestion();
    QCOMPARE(names.text(), QStringLiteral("atelier-bois-2"));
    timers.advance(0ms);
    QCOMPARE(checks.asked.back()->name, QStringLiteral("atelier-bois-2"));
  }

  // The refusals arrive as exceptions thrown by the check, not as answers. A status of 0 stands
  // for a request that got no response.
  void failuresLeaveTheServiceToDecide_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<Status>("shown");
    QTest::addColumn<QString>("suggestion");
    QTest::newRow("network, valid name") << "jardin" << 0 << "{}" << Status::Unknown << "";
    QTest::newRow("server error") << "jardin" << 503 << R"({"code":"unavailable"})" << Status::Unknown << "";
    QTest::newRow("refusal without reason")
        << "jardin" << 409 << R"({"code":"name_unavailable"})" << Status::Taken << "";
    QTest::newRow("blocked with suggestion")
        << "jardin" << 409 << R"({"code":"name_unavailable","reason":"blocked","suggestion":"jardin-2"})"
        << Status::Blocked << "jardin-2";
    // Offering the refused name again would lead nowhere, so the suggestion is left empty.
    QTest::newRow("suggestion equal to the name is not offered")
        << "jardin" << 409 << R"({"code":"name_unavailable","suggestion":"jardin"})" << Status::Taken << "";
    QTest::newRow("field error on the name")
        << "jardin" << 422 << R"({"errors":{"name":["bad"]}})" << Status::Invalid << "";
  }
  void failuresLeaveTheServiceToDecide() {
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(Status, shown);
    QFETCH(QString, suggestion);
    tavro::test::ManualClock timers;
    NameChecks checks;
    SiteNameController names(checks.function(), typed);
    timers.advance(0ms);
    checks.refuse(0, refusalWith(status, tavro::Json::parse(body.toStdString())));
    QCOMPARE(names.status(), shown);
    QCOMPARE(names.suggestion(), suggestion);
    // A check that failed for reasons unrelated to the name does not block submission; each row
    // that refuses the name does.
    QCOMPARE(names.canSubmit(), shown == Status::Unknown);
  }

  // The return value tells the caller whether the refusal concerned the name. On false the status
  // is left as it was, so the error has to be shown elsewhere.
  void showRefusalTakesOnlyNameRefusals() {
    tavro::test::ManualClock timers;
    NameChecks checks;
    checks.immediate = freeName;
    SiteNameController names(checks.function(), QStringLiteral("jardin"));
    timers.advance(0ms);
    QVERIFY(!names.showRefusal(refusalWith(422, {{"errors", {{"title", {"bad"}}}}})));
    QVERIFY(!names.showRefusal(refusalWith(429, tavro::Json::object())));
    QCOMPARE(names.status(), Status::Available);
    // A refusal of the name overrides the earlier Available.
    QVERIFY(names.showRefusal(refusalWith(409, {{"code", "name_unavailable"}, {"reason", "reserved"}})));
    QCOMPARE(names.status(), Status::Reserved);
  }

  void renameModeChecksOnlyAnotherName() {
    tavro::test::ManualClock timers;
    NameChecks checks;
    checks.immediate = freeName;
    // The fourth argument is the site's present name. While the field equals it the status is
    // Current, nothing is asked and nothing can be submitted.
    SiteNameController names(checks.function(), QStringLiteral("cafe-creme"), false, QStringLiteral("cafe-creme"));
    timers.advance(1s);
    QCOMPARE(names.status(), Status::Current);
    QVERIFY(!names.canSubmit());
    names.edit(QStringLiteral("cafe-cremes"), 11);
    timers.advance(100ms);
    // Returning to the present name after 100 ms must cancel the waiting check, otherwise
    // "cafe-cremes" would be asked for during the next second.
    names.edit(QStringLiteral("cafe-creme"), 10);
    QCOMPARE(names.status(), Status::Current);
    timers.advance(1s);
    QVERIFY(checks.asked.empty());
    names.edit(QStringLiteral("cafe-cremes"), 11);
    timers.advance(350ms);
    QCOMPARE(checks.asked.size(), std::size_t(1));
    QCOMPARE(names.status(), Status::Available);
  }

  void disposingDropsTheCheckInFlight() {
    tavro::test::ManualClock timers;
    NameChecks checks;
    auto* names = new SiteNameController(checks.function(), QStringLiteral("jardin"));
    QSignalSpy status(names, &SiteNameController::statusChanged);
    // Sends the check, so that its coroutine is already waiting when the controller is disposed.
    timers.advance(0ms);
    names->dispose();
    checks.answer(0, freeName(QStringLiteral("jardin")));
    // Reads only the spy, which keeps its own list of emissions; names is not used again after
    // dispose().
    QCOMPARE(status.size(), 0);
    tavro::test::settle();
  }
};

// The event loop runs without a GUI. The moc file is included after the classes because those with
// Q_OBJECT are defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestSiteNameController)
#include "tst_site_name_controller.moc"
