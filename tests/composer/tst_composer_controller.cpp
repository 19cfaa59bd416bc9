// The composer's rules over a chat state: the send button's states and
// reasons, the guest's counter, the placeholder, the action row and the
// attach menu, the popover's placement, dropped files, dictation into the
// text, and the tier sheet's rows, locks and note.

#include <QSignalSpy>
#include <QTest>

#include "chat/chat_testing.h"
#include "l10n/app_localizations.h"
#include "composer/composer_controller.h"
#include "speech/composer_dictation.h"
#include "composer/tier_sheet_controller.h"
#include "attachments/file_size.h"

using tavro::ChatController;
using tavro::ComposerController;
using tavro::ComposerDictation;
using tavro::DictationOutcome;
using tavro::Json;
using tavro::TavroTier;
using tavro::TierSheetController;
using tavro::test::ChatFixture;
namespace fake = tavro::fake;


namespace {

// A recognizer that answers what the test says and keeps the words callback.
class ScriptedDictation final : public ComposerDictation {
 public:
  // What start() answers. A value other than listening also leaves listening_ false, so a refused
  // start looks inactive to its observers.
  DictationOutcome outcome = DictationOutcome::listening;
  // Filled by start() and emptied by cancel(). A test calls it in the recognizer's place to
  // deliver words, and tests it for emptiness to show that late words have nowhere to go.
  Words words;
  bool listening_ = false;
  int cancels = 0;
  QString language;

  bool available() const override { return true; }
  bool listening() const override { return listening_; }
  // There is no co_await in the body, so the language, the callback and the listening state are
  // all set by the time the task is done.
  QCoro::Task<DictationOutcome> start(QString lang, Words callback) override {
    language = lang;
    words = std::move(callback);
    // The state changes before the signal, so a slot that asks listening() reads the new value.
    listening_ = outcome == DictationOutcome::listening;
    emit listeningChanged();
    co_return outcome;
  }
  // Ends listening but keeps the words callback, unlike cancel(), which drops it.
  QCoro::Task<> stop() override {
    listening_ = false;
    emit listeningChanged();
    co_return;
  }
  // The callback is dropped before the signal goes out, so observers of listeningChanged already
  // find the dictation unable to deliver.
  void cancel() override {
    ++cancels;
    words = {};
    listening_ = false;
    emit listeningChanged();
  }
};

// Uploads of a file named "fail…" are refused; the others are never answered.
void holdUploads(ChatFixture& f) {
  f.svc.on("POST", "/api/uploads", [](const fake::Request& request) {
    // The file name is looked for in the raw request body. There is no closing quote in the
    // pattern, so it matches by prefix: "fail.pdf" is refused with a 500, "a.pdf" is not.
    if (request.body.find("filename=\"fail") != std::string::npos)
      return fake::Response::error(500, "server_error");
    fake::Response held;
    // An unanswered upload stays in progress for as long as the test needs, so the waiting state
    // can be checked without racing against an answer.
    held.neverRespond = true;
    return held;
  });
}

// Builds a one-file selection. The extension is added here, so picked("fail") gives "fail.pdf",
// which holdUploads() refuses.
QList<tavro::PickedFile> picked(const QString& name) { return {{.name = name + QStringLiteral(".pdf"), .bytes = "%PDF"}}; }

// Replaces the features answer and loads it to the end, so controllers bound to this chat can be
// checked right after the call. Features left out of a later call do not carry over from an
// earlier one.
void loadFeatures(ChatFixture& f, const Json& features) {
  f.svc.on("GET", "/api/ai/features", fake::Response::json(features));
  // QVERIFY returns from this helper alone: on a failed load the test is marked failed, but its
  // caller runs on.
  QVERIFY(tavro::test::finish(f.chat->conversations()->loadFeatures()).value);
}

}  // namespace

// Each slot builds its own ChatFixture before the controllers that get a pointer to its chat, so
// the controllers are destroyed first. The localized strings are the one thing the slots share.
class TestComposerController : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;
  const tavro::AppLocalizations& l() const { return *l10n_->l10n(); }

 private slots:
  // Runs before the other slots. The data functions already call l(), and expected texts such as
  // "3,199 / 4,000" are written for English.
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  // Every reason the button cannot send, and the label it then carries.
  void sendButtonStates() {
    ChatFixture f;
    // The delay keeps the reply in progress while the stop button's state is checked further down.
    f.svc.state().slot<fake::ContentStore>().replyDelayMs = 200;
    ComposerController c;
    c.setChat(f.chat.get());
    QVERIFY(!c.sendEnabled());
    QCOMPARE(c.sendLabel(), l().send());

    // Text made of spaces and line breaks counts as empty.
    f.chat->composer()->setText(QStringLiteral("   \n "));
    QVERIFY(!c.sendEnabled());
    f.chat->composer()->setText(QStringLiteral("Bonjour"));
    QVERIFY(c.sendEnabled());

    // The route has to be in place before the first add(), which starts an upload.
    holdUploads(f);
    f.chat->attachments()->add(picked(QStringLiteral("a")));
    QVERIFY(!c.sendEnabled());
    QCOMPARE(c.sendLabel(), l().attachWaitUploads());
    f.chat->attachments()->add(picked(QStringLiteral("fail")));
    // The failure outranks the wait: "a.pdf" is still uploading, yet the label speaks of the
    // failed file. The refusal arrives through the event loop, hence the retrying check.
    QTRY_COMPARE(c.sendLabel(), l().attachFailedHint());
    // A blocked send does nothing.
    c.send();
    QVERIFY(!f.chat->replies()->replyInProgress());
    // Removes the held and the failed file together. The text was not touched by the blocked send,
    // so the button is ready again.
    f.chat->attachments()->clear();
    QVERIFY(c.sendEnabled());
    QCOMPARE(c.sendLabel(), l().send());

    // While the reply streams the button stops it, even with an empty text
    // and an attachment still uploading.
    c.send();
    QVERIFY(f.chat->replies()->replyInProgress());
    f.chat->attachments()->add(picked(QStringLiteral("c")));
    QVERIFY(f.chat->composer()->text().isEmpty());
    QVERIFY(c.streaming());
    QVERIFY(c.sendEnabled());
    QCOMPARE(c.sendLabel(), l().stopResponse());
    c.stop();
    QVERIFY(f.idle());
    QVERIFY(!c.streaming());
    // With the reply over, the upload of "c.pdf" decides the label again, ahead of the empty text.
    QCOMPARE(c.sendLabel(), l().attachWaitUploads());
  }

  void guestCounter_data() {
    QTest::addColumn<int>("maxChars");  // 0: the service sends no limit
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("enabled");
    // The counter appears at 80 % of the limit: 3,200 of 4,000, or 800 of 1,000. Without a limit
    // from the service, 4,000 applies. Reaching the limit exactly still allows sending; one
    // character more does not.
    QTest::newRow("3199 of 4000: hidden") << 0 << 3199 << false << "3,199 / 4,000" << false << true;
    QTest::newRow("3200 of 4000: shown") << 0 << 3200 << true << "3,200 / 4,000" << false << true;
    QTest::newRow("4000 of 4000") << 0 << 4000 << true << "4,000 / 4,000" << false << true;
    QTest::newRow("4001 of 4000: over") << 0 << 4001 << true << "4,001 / 4,000" << true << false;
    QTest::newRow("799 of 1000") << 1000 << 799 << false << "799 / 1,000" << false << true;
    QTest::newRow("800 of 1000") << 1000 << 800 << true << "800 / 1,000" << false << true;
    QTest::newRow("1001 of 1000") << 1000 << 1001 << true << "1,001 / 1,000" << true << false;
  }

  void guestCounter() {
    QFETCH(int, maxChars);
    QFETCH(int, length);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(bool, over);
    QFETCH(bool, enabled);
    ChatFixture f(true);
    if (maxChars > 0) {
      // The service's own limit arrives with the usage record, so it has to be loaded before the
      // counter is read.
      f.setUsage({{"window", {{"percent", 1}}}, {"limits", {{"message_max_chars", maxChars}}}});
      QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    }
    ComposerController c;
    c.setChat(f.chat.get());
    // Surrounding white space does not count.
    f.chat->composer()->setText(QStringLiteral("  ") + QString(length, QLatin1Char('x')) + QStringLiteral("\n"));
    // The text is kept up to date while the counter is hidden: the 3,199 row expects both false
    // here and the full text below.
    QCOMPARE(c.counterShown(), shown);
    // One left-to-right run, also inside right-to-left text.
    QCOMPARE(c.counterText(), QChar(0x200E) + text);
    QCOMPARE(c.counterOver(), over);
    QCOMPARE(c.sendEnabled(), enabled);
    // The spoken label takes the two numbers apart: "3,200 / 4,000" splits at the slash into
    // "3,200" and "4,000". The mark in front is not part of them.
    QCOMPARE(c.counterLabel(), l().charCountSemantics(text.section(QStringLiteral(" / "), 0, 0),
                                                       text.section(QStringLiteral(" / "), 1, 1)));
    QVERIFY(!c.tierShown());
  }

  void placeholderAndRow() {
    ChatFixture f;
    ComposerController c;
    c.setChat(f.chat.get());
    QCOMPARE(c.placeholder(), l().composerHintCreate());
    // With creations off the hint no longer offers them; nothing else about the chat has changed.
    c.setCreations(false);
    QCOMPARE(c.placeholder(), l().composerHintText());
    // Features unknown: uploads count as allowed, research is not offered.
    QVERIFY(c.attachShown());
    QVERIFY(!c.researchShown());
    QVERIFY(c.tierShown());
    QVERIFY(!c.counterShown());
    // No dictation was set, so the shared service decides, and it reports itself unavailable.
    QVERIFY(!c.micShown());

    loadFeatures(f, {{"research", true}, {"uploads", false}, {"limits", {{"research_per_day", 3}}}});
    QVERIFY(c.researchShown());
    QVERIFY(!c.attachShown());  // no uploads, no folder, no web-search setting without a session
    // Three lines: the name, the detail and the daily limit, which comes last.
    QCOMPARE(c.researchTooltip().split(QLatin1Char('\n')).size(), 3);
    QVERIFY(c.researchTooltip().endsWith(l().researchPerDay(3)));
    c.toggleResearch();
    QVERIFY(c.researchOn());
    QCOMPARE(c.placeholder(), l().researchComposerHint());

    // A daily limit of 0 adds no line, so the tooltip shrinks from three lines to two. It is not
    // shown as "0 per day".
    loadFeatures(f, {{"research", true}, {"limits", {{"research_per_day", 0}}}});
    QCOMPARE(c.researchTooltip(), l().researchToggle() + QLatin1Char('\n') + l().researchToggleDetail());

    ChatFixture guest(true);
    ComposerController g;
    g.setChat(guest.chat.get());
    QCOMPARE(g.placeholder(), l().guestComposerHint());
    QVERIFY(g.attachShown());
    QVERIFY(!g.connectorsShown());
  }

  void attachMenuEntries() {
    ChatFixture f;
    ComposerController c;
    c.setChat(f.chat.get());
    // Unknown features: files only; no media, no folder.
    QVERIFY(c.attachMenu().files);
    QVERIFY(!c.attachMenu().media && !c.attachMenu().youtube && !c.attachMenu().folder);
    QVERIFY(!c.attachMenu().webSearch);

    // The minutes come as the string "30" and are still read as a number, as the link's detail
    // shows.
    loadFeatures(f, {{"workspace", true},
                     {"video_input", true},
                     {"options", {{"video_input", {{"audio", true}, {"youtube", true}, {"max_minutes", "30"}}}}},
                     {"limits", {{"video_input_max_mb", 200}, {"media_keep_days", 1}}}});
    QVERIFY(c.attachMenu().files && c.attachMenu().media && c.attachMenu().youtube && c.attachMenu().folder);
    QCOMPARE(c.attachMenu().mediaLabel, l().attachMedia());
    // The entries carry the service's limit lines.
    QCOMPARE(c.attachMenu().mediaDetail, l().attachMediaDetail(tavro::formatFileSize(l(), 200LL * 1048576), 1));
    QCOMPARE(c.attachMenu().youtubeDetail, l().attachYoutubeDetail(30));
    // This makes 256: the 16 + 48 that a menu with files starts from, then 64 each for media, link
    // and folder.
    QCOMPARE(c.attachMenu().estimatedHeight(), 16 + 48 + 3 * 64);

    // Without room for media on the service only the link stays; video only.
    loadFeatures(f, {{"video_input", true}, {"options", {{"video_input", {{"youtube", true}}}}}});
    QVERIFY(!c.attachMenu().media);
    QVERIFY(c.attachMenu().youtube);
    // Without the audio option the entry names video alone, and without a number of days its
    // detail leaves out how long media is kept.
    loadFeatures(f, {{"video_input", true}, {"limits", {{"video_input_max_mb", 50}}}});
    QCOMPARE(c.attachMenu().mediaLabel, l().attachVideoOnly());
    QCOMPARE(c.attachMenu().mediaDetail, l().attachMediaDetailNoKeep(tavro::formatFileSize(l(), 50LL * 1048576)));
    QVERIFY(c.attachMenu().youtubeDetail.isEmpty());

    // Editing hides the button; a drop is ignored then.
    QVERIFY(c.attachShown());
    // Editing needs a message that was already sent.
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    QSignalSpy dropped(&c, &ComposerController::filesDropped);
    QSignalSpy focus(&c, &ComposerController::focusRequested);
    f.chat->startEditing(f.chat->openMessages().first());
    QVERIFY(f.chat->composer()->isEditing());
    QVERIFY(!c.attachShown());
    QCOMPARE(focus.size(), 1);
    c.addDropped({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"))});
    QCOMPARE(dropped.size(), 0);
    f.chat->cancelEditing();
    c.addDropped({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"))});
    // The same drop that was ignored during editing now passes, which shows that the editing state
    // alone held it back.
    QCOMPARE(dropped.size(), 1);

    // A guest's button and drops ask for the upsell, never the menu.
    ChatFixture guest(true);
    ComposerController g;
    g.setChat(guest.chat.get());
    QSignalSpy upsell(&g, &ComposerController::upsellRequested);
    QSignalSpy menu(&g, &ComposerController::attachMenuRequested);
    QSignalSpy guestDrops(&g, &ComposerController::filesDropped);
    g.openAttachMenu();
    g.addDropped({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"))});
    // One request comes from the button and one from the drop.
    QCOMPARE(upsell.size(), 2);
    QCOMPARE(menu.size(), 0);
    QCOMPARE(guestDrops.size(), 0);
  }

  void popoverPlacement_data() {
    QTest::addColumn<double>("buttonTop");
    QTest::addColumn<double>("overlay");
    QTest::addColumn<double>("top");
    // Files and web search: 16 + 48 + 72 = 136 above the button, and 8.
    QTest::newRow("room above") << 700.0 << 800.0 << 700.0 - 136 - 8;
    // 60 - 136 - 8 would be -84, above the overlay's edge, so the result is held at 8. The row
    // before has room and gives 556.
    QTest::newRow("near the top: pushed down to 8") << 60.0 << 800.0 << 8.0;
    QTest::newRow("not laid out") << 700.0 << 0.0 << -1.0;
  }

  void popoverPlacement() {
    QFETCH(double, buttonTop);
    QFETCH(double, overlay);
    QFETCH(double, top);
    tavro::ComposerAttachMenu menu;
    menu.files = true;
    menu.webSearch = true;
    QCOMPARE(menu.estimatedHeight(), 136);
    if (overlay <= 0) {
      ComposerController c;
      // The controller answers -1 while the layout is unknown, here for an overlay of 0 and below
      // for a second argument of 0. It cannot be mistaken for a placement, since those are kept at
      // 8 or more.
      QCOMPARE(c.popoverTop(buttonTop, 36, overlay), -1.0);
      QCOMPARE(c.popoverTop(buttonTop, 0, 800), -1.0);
      return;
    }
    QCOMPARE(menu.popoverTop(buttonTop, overlay), top);
  }

  void dictationSplice_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // The words are trimmed, and a space is added just where the neighbour has none. Here one is
    // added before "new" and none after it, and the caret lands behind the words: 3 + 1 + 3 = 7.
    QTest::newRow("between two words") << "one" << " new " << " two" << "one new two" << 7;
    QTest::newRow("after a space") << "one " << "new" << "two" << "one new two" << 7;
    QTest::newRow("empty text") << "" << "hello" << "" << "hello" << 5;
    // Blank words add neither text nor spaces, so the caret stays at the end of the prefix.
    QTest::newRow("no words: no space") << "one" << "  " << "two" << "onetwo" << 3;
  }

  void dictationSplice() {
    QFETCH(QString, prefix);
    QFETCH(QString, words);
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    QFETCH(int, caret);
    const tavro::DictationSplice splice = tavro::spliceDictation(prefix, words, suffix);
    QCOMPARE(splice.text, text);
    QCOMPARE(splice.caret, caret);
  }

  // Words land where the caret was; later results replace earlier ones;
  // sending cancels dictation so that no late words arrive.
  void dictationIntoTheText() {
    ChatFixture f;
    // Declared before the controller that gets a pointer to it, so it is destroyed after the
    // controller.
    ScriptedDictation dictation;
    ComposerController c;
    c.setDictation(&dictation);
    c.setChat(f.chat.get());
    QVERIFY(c.micShown());
    f.chat->composer()->setText(QStringLiteral("one two"));
    QSignalSpy caret(&c, &ComposerController::caretRequested);
    // Position 3 lies between "one" and " two"; these two parts surround whatever is dictated.
    c.toggleDictation(3, 3);
    QTRY_VERIFY(c.listening());
    QCOMPARE(dictation.language, QStringLiteral("en"));
    QCOMPARE(c.placeholder(), l().dictationListening());
    dictation.words(QStringLiteral("new"));
    QCOMPARE(f.chat->composer()->text(), QStringLiteral("one new two"));
    QCOMPARE(caret.last().first().toInt(), 7);
    f.chat->composer()->setText(QStringLiteral("one new typed two"));
    // The result is put between the parts remembered from the start, not into the current text, so
    // "typed" disappears. The caret follows the new words: 3 + 1 + 11 = 15.
    dictation.words(QStringLiteral("newer words"));
    QCOMPARE(f.chat->composer()->text(), QStringLiteral("one newer words two"));
    QCOMPARE(caret.last().first().toInt(), 15);

    c.send();
    QCOMPARE(dictation.cancels, 1);
    // The emptied callback is what proves that a late result cannot reach the text after sending.
    QVERIFY(!dictation.words);
    QVERIFY(f.idle());

    // Outcomes other than listening are told in a short message.
    QSignalSpy told(&c, &ComposerController::messageRequested);
    dictation.outcome = DictationOutcome::denied;
    c.toggleDictation(-1, -1);
    QTRY_COMPARE(told.size(), 1);
    QCOMPARE(told.last().first().toString(), l().dictationDenied());
  }

  // The default service reports itself unavailable: no microphone.
  void dictationUnavailableHere() {
    QVERIFY(!ComposerDictation::shared()->available());
    ChatFixture f;
    ComposerController c;
    c.setChat(f.chat.get());
    QVERIFY(!c.micShown());
  }

  void tierSheetRows_data() {
    QTest::addColumn<bool>("guest");
    // The list is the service's own tier keys, as it sends them in the usage record.
    QTest::addColumn<Json>("allowed");  // null: no usage record
    QTest::addColumn<QStringList>("locked");
    QTest::addColumn<QString>("note");
    QTest::newRow("usage not loaded") << false << Json() << QStringList() << QString();
    // An empty list locks nothing, just like a record that never arrived.
    QTest::newRow("nothing listed") << false << Json::array() << QStringList() << QString();
    QTest::newRow("quick and standard")
        << false << Json{"quick", "default"} << QStringList{"complex"} << l().tierLockedNote();
    // The standard tier's key is "default". The name "standard" matches no tier, so that tier is
    // locked along with "complex".
    QTest::newRow("standard written as its name")
        << false << Json{"quick", "standard"} << QStringList{"default", "complex"} << l().tierLockedNote();
    // A guest's locks do not depend on usage: there is no record here, and two tiers are locked
    // all the same.
    QTest::newRow("guest") << true << Json() << QStringList{"default", "complex"} << l().tierLockedNoteGuest();
  }

  void tierSheetRows() {
    QFETCH(bool, guest);
    QFETCH(Json, allowed);
    QFETCH(QStringList, locked);
    QFETCH(QString, note);
    // A null record is served as a 500, so the refresh below is bound to fail in those rows and
    // its result is dropped on purpose.
    ChatFixture f(guest, [&](ChatFixture& g) {
      g.svc.on("GET", "/api/usage",
               allowed.is_null() ? fake::Response::error(500, "down")
                                 : fake::Response::json({{"window", {{"percent", 1}}}, {"tiers_allowed", allowed}}));
    });
    (void)tavro::test::finish(f.chat->conversations()->refreshUsage());
    TierSheetController sheet;
    sheet.setChat(f.chat.get());
    QCOMPARE(sheet.options()->size(), 3);
    QCOMPARE(sheet.note(), note);
    const QString lock = guest ? l().tierLockGuest() : l().tierLockPlan();
    for (const tavro::TierOption& row : sheet.options()->records()) {
      const QString key = tavro::keyOf(row.tier);
      QCOMPARE(row.locked, locked.contains(key));
      QCOMPARE(row.accessibleName, row.locked ? l().tierLockedSemantics(row.label, lock) : row.label);
      QCOMPARE(row.selected, row.tier == f.chat->composer()->tier());
    }
    // The loop builds its expectation from the same string functions as the sheet may use; this
    // line pins the finished wording once. Row 2 is the "complex" tier.
    if (!guest && locked.contains(QStringLiteral("complex")))
      QCOMPARE(sheet.options()->at(2).accessibleName, QStringLiteral("Tavro Expert, reserved: Pro plan"));
  }

  // A choice is stored for an account, never for a guest; a locked one changes nothing.
  void tierChoiceIsStoredForAccountsOnly() {
    ChatFixture f(false, [](ChatFixture& g) {
      g.setUsage({{"window", {{"percent", 1}}}, {"tiers_allowed", {"quick", "default"}}});
    });
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    TierSheetController sheet;
    sheet.setChat(f.chat.get());
    ComposerController c;
    c.setChat(f.chat.get());
    // "complex" is missing from the allowed tiers, so the choice is refused and no preference is
    // written.
    QVERIFY(!sheet.choose(tavro::ComposerState::Tier::complex));
    QVERIFY(!f.prefs.getString(ChatController::tierPreference));
    QVERIFY(sheet.choose(tavro::ComposerState::Tier::quick));
    QCOMPARE(f.prefs.getString(ChatController::tierPreference), QStringLiteral("quick"));
    QVERIFY(sheet.options()->at(0).selected);
    // The composer's controller follows a choice made in the sheet without being told, because
    // both work on the same chat.
    QCOMPARE(c.tierLabel(), l().tierQuick());
    QCOMPARE(c.tierButtonLabel(), QStringLiteral("Model: Tavro Quick. Change model"));

    ChatFixture guest(true);
    TierSheetController guestSheet;
    guestSheet.setChat(guest.chat.get());
    // A guest may choose the quick tier, and the choice is accepted; what differs from an account
    // is that nothing is stored.
    QVERIFY(guestSheet.choose(tavro::ComposerState::Tier::quick));
    QVERIFY(!guest.prefs.getString(ChatController::tierPreference));
  }
};

QTEST_MAIN(TestComposerController)
#include "tst_composer_controller.moc"
