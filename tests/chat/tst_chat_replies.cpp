// The chat state against the fake service's scripted replies: local keys,
// the fold of every reply event, thinking time, interrupted and failed
// streams, stopping at each stage, refusals of edits and regenerations, and
// the message list the screens read.

#include <QSignalSpy>
#include <QTest>

#include "chat_testing.h"
#include "server_preview/server_preview_controller.h"
#include "util/clock.h"

using tavro::ChatController;
using tavro::ChatMessage;
using tavro::NoteKind;
using tavro::test::ChatFixture;
namespace fake = tavro::fake;

// Local keys take their number from one counter shared by questions and replies: a first send
// makes local-u0 and local-a1, a second local-u2 and local-a3, and a regeneration uses one number
// for its reply alone. Tests that name a key rely on that order of sends. A question starting with
// "#script" picks one of the fake service's scripted replies. sendAndWait returns once the reply
// has settled, also when it failed, so the outcome is checked separately.
class TestChatReplies : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;

 private slots:
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }
  // Qt Test runs this after each test, failed ones included. The clock set by the thinking time
  // test holds a pointer to that test's chat, so it must not stay for the next one.
  void cleanup() { tavro::setTavroNow({}); }

  // Follows one reply from draft to finished conversation, then regenerates it. The keys must not
  // change when the service's ids arrive, because the screens find their rows by them.
  void firstSendCreatesTheConversationAndRegenerationTakesTheNextKey() {
    ChatFixture f;
    QSignalSpy ready(f.chat.get(), &ChatController::creationReady);
    f.chat->composer()->setText(QStringLiteral("  Une page d'accueil, s'il vous plaît  "));
    (void)f.chat->replies()->send();
    // The two local messages are there before the service answers.
    QCOMPARE(f.keys(), (QStringList{"local-u0", "local-a1"}));
    // The composer's text had spaces at both ends; the message is stored trimmed.
    QCOMPARE(f.at("local-u0").content(), QStringLiteral("Une page d'accueil, s'il vous plaît"));
    QCOMPARE(f.at("local-a1").status(), QStringLiteral("pending"));
    QVERIFY(f.chat->composer()->text().isEmpty());
    QVERIFY(f.idle());

    const QString id = f.chat->currentIdText();
    QCOMPARE(id.size(), 26);  // the service's id
    QCOMPARE(f.chat->conversations()->records().first().id(), id);
    QCOMPARE(f.keys(), (QStringList{"local-u0", "local-a1"}));
    // Kept from before the regeneration: local-a1 leaves the list then, but its server id is still
    // needed for the request count at the end.
    const ChatMessage reply = f.at("local-a1");
    QVERIFY(reply.hasServerId());
    QCOMPARE(reply.status(), QStringLiteral("complete"));
    QVERIFY(reply.content().contains(QLatin1String("```html")));
    QVERIFY(f.at("local-u0").hasServerId());
    // The messages moved from the draft's entry to the one of the new conversation, so the next
    // draft starts empty.
    QVERIFY(!f.chat->isCached(ChatController::draftKey));
    // The page was announced once, after the call that finished it.
    QTRY_COMPARE(ready.size(), 1);

    QVERIFY(f.chat->replies()->canRetry(reply));
    (void)f.chat->replies()->retry(reply);
    // The question stays and only the reply is replaced. 0 and 1 are taken, so the new reply gets
    // 2.
    QCOMPARE(f.keys(), (QStringList{"local-u0", "local-a2"}));
    QVERIFY(f.idle());
    QCOMPARE(f.at("local-a2").status(), QStringLiteral("complete"));
    // The request names the old reply by its server id; the local key never goes into the path.
    QCOMPARE(f.requests("POST", "/api/messages/" + reply.id().toStdString() + "/retry"), size_t(1));
  }

  // One scripted reply carries every kind of event, and each must end up in its own part of the
  // message. The counts also catch an event that is folded twice.
  void everyEventIsFoldedIntoTheReply() {
    ChatFixture f;
    QSignalSpy memoryChanged(f.chat->replies(), &tavro::ReplySessionController::memoryChanged);
    QSignalSpy automationsChanged(f.chat->replies(), &tavro::ReplySessionController::automationsChanged);
    QVERIFY(f.sendAndWait(QStringLiteral("#script every-event Bonjour")));
    const ChatMessage m = f.at("local-a1");
    QCOMPARE(m.status(), QStringLiteral("complete"));
    QVERIFY(m.hasServerId());
    QCOMPARE(m.thinkingText(), QStringLiteral("Je réfléchis à la question."));
    QCOMPARE(m.thinkingMs(), 1200);
    QCOMPARE(m.searches(), QStringList{QStringLiteral("météo Montréal")});
    QCOMPARE(m.sources().size(), 1);
    QCOMPARE(m.memoryUpdates().size(), 1);
    // The signal is separate from the message's own list: it tells whoever shows the memory that
    // it has to be read again.
    QCOMPARE(memoryChanged.size(), 1);
    QCOMPARE(m.workspaceTools().size(), 1);
    QCOMPARE(m.workspaceTools().first().name(), QStringLiteral("list_files"));
    QCOMPARE(m.workspaceChanges().size(), 1);
    // The running tool and its end make one entry that keeps its label.
    QCOMPARE(m.tools().size(), 1);
    QCOMPARE(m.tools().first().label(), QStringLiteral("example.com"));
    QCOMPARE(m.files().size(), 1);
    QCOMPARE(m.codeRuns().size(), 1);
    QCOMPARE(m.automations().size(), 1);
    QCOMPARE(automationsChanged.size(), 1);
    // The final list in index order, each agent keeping when it was first seen.
    QCOMPARE(m.agents().size(), 2);
    QCOMPARE(m.agents().at(0).name(), QStringLiteral("Lecteur"));
    QCOMPARE(m.agents().at(1).status(), QStringLiteral("done"));
    QVERIFY(m.agents().at(0).seenAt() && m.agents().at(1).seenAt());
    // The second card replaces the first.
    QCOMPARE(m.connectorActions().size(), 2);
    QCOMPARE(m.connectorActions().at(0).status(), QStringLiteral("superseded"));
    QCOMPARE(m.connectorActions().at(1).status(), QStringLiteral("pending"));
    QCOMPARE(m.mediaJobs().size(), 1);
    // "done" carried usage.
    QVERIFY(f.chat->conversations()->usage());
    // Usage belongs to the account and not to the message, so it is read from the conversation
    // list's controller.
    QCOMPARE(f.chat->conversations()->usage()->window().messagesUsed(), 3);
  }

  // The clock is driven by the chat's own state, so the result does not depend on how fast the
  // test runs.
  void thinkingTimeRunsToTheFirstPieceOfText() {
    ChatFixture f;
    const QDateTime start = QDateTime::fromString(QStringLiteral("2025-03-04T10:00:00Z"), Qt::ISODate);
    // The clock moves on once reasoning has been shown: a thinking time fixed
    // by a "thinking" event would be 0.
    ChatController* chat = f.chat.get();
    tavro::setTavroNow([chat, start] {
      // The reply is looked up at each reading, because it does not exist yet when the clock is
      // set; until then the time stays at start.
      const std::optional<ChatMessage> reply = chat->messageByKey(QStringLiteral("local-a1"));
      return reply && reply->thinking() ? start.addSecs(7) : start;
    });
    QVERIFY(f.sendAndWait(QStringLiteral("#script thinking Pourquoi ?")));
    const ChatMessage m = f.at("local-a1");
    QCOMPARE(m.thinkingText(), QStringLiteral("Voyons cela."));
    // The reply began at start and its first text came at start plus 7 seconds: 7 x 1000 ms.
    QCOMPARE(m.thinkingMs(), 7000);
    QCOMPARE(m.status(), QStringLiteral("complete"));
  }

  void aStreamClosedWithoutDoneIsInterruptedAndKeepsItsText() {
    ChatFixture f;
    QVERIFY(f.sendAndWait(QStringLiteral("#script cut Bonjour")));
    const ChatMessage m = f.at("local-a1");
    // Interrupted and failed replies share the status "error"; the kind of the note tells them
    // apart.
    QCOMPARE(m.status(), QStringLiteral("error"));
    QVERIFY(m.note());
    QCOMPARE(m.note()->kind(), NoteKind::interrupted);
    // The trailing space shows that the partial text is kept exactly as it came, untrimmed.
    QCOMPARE(m.content(), QStringLiteral("Bien reçu. Vous "));
    // No "done" ever arrives, so the closing of the stream itself must end the reply, or the chat
    // would stay busy.
    QVERIFY(!f.chat->replies()->replyInProgress());
  }

  // The demo's scripted replies speak the language the request accepts:
  // the first range's, English when it names none the demo speaks.
  void theDemoAnswersInTheRequestsLanguage_data() {
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("opening");
    QTest::newRow("none") << QString() << QStringLiteral("Got it. You wrote:");
    // French is spoken by the demo but is only the second range; the first, it-IT, decides, and
    // the answer is English.
    QTest::newRow("unknown") << QStringLiteral("it-IT, fr;q=0.8") << QStringLiteral("Got it. You wrote:");
    QTest::newRow("ar") << QStringLiteral("ar") << QStringLiteral("تم الاستلام. لقد كتبتم:");
    QTest::newRow("de with a region") << QStringLiteral("de-DE, en;q=0.5")
                                      << QStringLiteral("Verstanden. Sie haben geschrieben:");
    QTest::newRow("es") << QStringLiteral("es") << QStringLiteral("Recibido. Usted escribió:");
    QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("Bien reçu. Vous m'avez écrit :");
    // Language tags do not depend on case, and the region is dropped: PT-BR is read as pt.
    QTest::newRow("pt in capitals") << QStringLiteral("PT-BR") << QStringLiteral("Recebido. Você escreveu:");
  }
  void theDemoAnswersInTheRequestsLanguage() {
    QFETCH(QString, accepted);
    QFETCH(QString, opening);
    // The hook puts a client of the test's own into the fixture; its third callback supplies the
    // accepted languages, here the row's value.
    ChatFixture f(false, [&](ChatFixture& c) {
      c.api = std::make_unique<tavro::test::TestClient>(
          [base = tavro::test::baseOf(c.svc)] { return base; }, [] { return QStringList(); },
          [accepted] { return accepted; }, [](QString) -> QCoro::Task<> { co_return; }, tavro::test::fastTimings());
      c.api->setToken(QStringLiteral("chat-language"));
    });
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    const ChatMessage m = f.at("local-a1");
    QCOMPARE(m.status(), QStringLiteral("complete"));
    // Only the opening is compared, because the reply goes on to quote the question.
    QVERIFY2(m.content().startsWith(opening), qPrintable(m.content()));
  }

  void anErrorEventKeepsTheStreamedText() {
    ChatFixture f;
    QVERIFY(f.sendAndWait(QStringLiteral("#script error Bonjour")));
    const ChatMessage m = f.at("local-a1");
    // The partial copy said "complete" and had lost the text.
    QCOMPARE(m.status(), QStringLiteral("error"));
    QCOMPARE(m.content(), QStringLiteral("Bien reçu. Vous "));
    QVERIFY(m.note());
    QCOMPARE(m.note()->kind(), NoteKind::overloaded);
    QCOMPARE(m.note()->message(), QStringLiteral("Trop de demandes"));
  }

  // Each row leaves one single reason not to send: in the first the file is ready but the text is
  // blank, in the second the text is fine but the file is not uploaded.
  void nothingIsSentWithoutTextOrWhileUploading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("uploading");
    QTest::newRow("blank, with a file") << "   \n " << false;
    QTest::newRow("a file still uploading") << "Bonjour" << true;
  }
  void nothingIsSentWithoutTextOrWhileUploading() {
    QFETCH(QString, text);
    QFETCH(bool, uploading);
    ChatFixture f;
    if (uploading) {
      fake::Response hang;
      // The upload never gets an answer, so the file is still uploading at every check below.
      hang.neverRespond = true;
      f.svc.on("POST", "/api/uploads", hang);
      QVERIFY(f.chat->attachments()->add({{.name = QStringLiteral("a.txt"), .bytes = "abc"}}).isEmpty());
    } else {
      // The file already has a server id and needs no upload, so only the blank text can hold the
      // message back.
      QVERIFY(!f.chat->attachments()->attachUploaded(tavro::Attachment::fromJson({{"id", "up-0"}, {"name", "a.txt"}})));
    }
    f.chat->composer()->setText(text);
    (void)f.chat->replies()->send();
    QVERIFY(!f.chat->replies()->replyInProgress());
    QVERIFY(f.chat->openMessages().isEmpty());
    // The text is compared with its spaces and line break: a send that does not happen must not
    // even trim it.
    QCOMPARE(f.chat->composer()->text(), text);
    QCOMPARE(f.chat->attachments()->items().size(), 1);
    QCOMPARE(f.requests("POST", "/api/conversations"), size_t(0));
  }

  void theFirstQuestionTitlesTheConversation() {
    ChatFixture f;
    // The list reload after the reply fails silently: the local title stays.
    f.svc.on("GET", "/api/conversations", fake::Response::error(500, "internal"));
    QString question;
    // This character lies outside the basic plane and takes two QChars, so 70 of them make 140
    // units for 70 code points.
    for (int i = 0; i < 70; ++i) question += QString::fromUcs4(U"\U0001F600");
    QVERIFY(f.sendAndWait(QStringLiteral("  ") + question + QStringLiteral("\n\n fin")));
    const QString title = f.chat->conversations()->records().first().title();
    QCOMPARE(title.size(), 120);  // 60 code points, none cut in half
    // The two leading spaces were removed before the cut. Had they counted, only 58 of the
    // characters would fit into the 60 code points.
    QCOMPARE(title, question.left(120));
  }

  // The switch belongs to the next message: sending passes it to the request and the reply, then
  // turns it off in the composer.
  void researchAppliesToOneMessage() {
    ChatFixture f;
    f.svc.on("GET", "/api/ai/features", fake::Response::json({{"research", true}}));
    QVERIFY(tavro::test::finish(f.chat->conversations()->loadFeatures()).value);
    f.chat->composer()->setResearch(true);
    QVERIFY(f.chat->composer()->research());
    QVERIFY(f.sendAndWait(QStringLiteral("Cherche")));
    QVERIFY(!f.chat->composer()->research());
    QVERIFY(f.at("local-a1").research());
    const auto posts = f.svc.requestsTo("/api/conversations/" + f.chat->currentIdText().toStdString() + "/messages");
    QCOMPARE(posts.size(), size_t(1));
    // A missing field reads as false here, so a request that leaves research out fails the check
    // too.
    QCOMPARE(tavro::Json::parse(posts.front().body).value("research", false), true);
  }

  void stopBeforeTheStreamArrivesCancelsIt() {
    ChatFixture f;
    // A first exchange creates the conversation, so the second send goes straight to the message
    // request, the stage this test stops at.
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    f.chat->composer()->setText(QStringLiteral("Encore"));
    (void)f.chat->replies()->send();
    // The request is on its way; no stream yet.
    QVERIFY(f.chat->replies()->sending());
    // Called without a turn of the event loop since the send, so no answer can have been handled
    // yet.
    f.chat->replies()->stop();
    QVERIFY(f.idle());
    // One request per message: stopping does not keep the second from reaching the service, it
    // only drops what comes back.
    QCOMPARE(f.requests("POST", "/api/conversations/" + f.chat->currentIdText().toStdString() + "/messages"),
             size_t(2));
    const ChatMessage m = f.at("local-a3");
    QCOMPARE(m.status(), QStringLiteral("cancelled"));
    QVERIFY(m.note());
    QCOMPARE(m.note()->kind(), NoteKind::stopped);
    QCOMPARE(f.keys(), (QStringList{"local-u0", "local-a1", "local-u2", "local-a3"}));
    // Events that arrived with the stream changed nothing.
    QCOMPARE(f.at("local-a3").content(), QString());
  }

  // The creation is not undone by the stop. It runs to its end and the conversation opens, but the
  // message is never posted and goes back to the composer with its file.
  void stopWhileTheConversationIsCreatedGivesTheMessageBack() {
    ChatFixture f;
    QVERIFY(!f.chat->attachments()->attachUploaded(tavro::Attachment::fromJson({{"id", "up-1"}, {"name", "notes.txt"}})));
    f.chat->composer()->setText(QStringLiteral("Bonjour"));
    (void)f.chat->replies()->send();
    // The send took the file at once, so finding it there again at the end proves that it was
    // given back.
    QVERIFY(f.chat->attachments()->isEmpty());
    f.chat->replies()->stop();
    QVERIFY(f.idle());
    // The conversation exists and is open, without messages.
    QCOMPARE(f.chat->currentIdText().size(), 26);
    QCOMPARE(f.chat->conversations()->records().first().id(), f.chat->currentIdText());
    QVERIFY(f.chat->openMessages().isEmpty());
    // The closing slash matters: it leaves out the POST that creates the conversation and counts
    // only those below one, such as a message.
    QCOMPARE(f.requests("POST", "/api/conversations/"), size_t(0));
    QCOMPARE(f.chat->composer()->text(), QStringLiteral("Bonjour"));
    QCOMPARE(f.chat->attachments()->items().size(), 1);
    QCOMPARE(f.chat->messages()->rowCount(), 0);
  }

  // An edit replaces everything from the edited question on before the service has agreed, so a
  // refusal has to restore all of it along with the edit in progress.
  void aRefusedEditBringsTheConversationBack() {
    ChatFixture f;
    QVERIFY(f.sendAndWait(QStringLiteral("Première")));
    // The second exchange comes after the edited question and disappears with it, which shows that
    // more than the edited pair is restored.
    QVERIFY(f.sendAndWait(QStringLiteral("Deuxième")));
    const QStringList before = f.keys();
    // Starting the edit puts the question into the composer; this text has to be set aside and
    // survive both the edit and its refusal.
    f.chat->composer()->setText(QStringLiteral("brouillon"));
    const ChatMessage first = f.at("local-u0");
    QVERIFY(f.chat->replies()->canEdit(first));
    f.chat->startEditing(first);
    QCOMPARE(f.chat->composer()->text(), QStringLiteral("Première"));
    f.svc.on("POST", "/api/messages/([^/]+)/edit", fake::Response::error(500, "internal"));
    f.chat->composer()->setText(QStringLiteral("Première, corrigée"));
    (void)f.chat->replies()->send();
    QVERIFY(!f.chat->composer()->isEditing());
    // All four old messages are gone at once; they had used the numbers 0 to 3.
    QCOMPARE(f.keys(), (QStringList{"local-u4", "local-a5"}));
    QVERIFY(f.idle());
    QCOMPARE(f.keys(), before);
    QVERIFY(f.chat->composer()->isEditing());
    // The corrected wording comes back, not the original question, so the person can send it again
    // without retyping.
    QCOMPARE(f.chat->composer()->text(), QStringLiteral("Première, corrigée"));
    QCOMPARE(f.chat->notice().action(), tavro::NoticeAction::retry);
    // Leaving the edit gives back the text the composer held before it.
    f.chat->cancelEditing();
    QCOMPARE(f.chat->composer()->text(), QStringLiteral("brouillon"));
  }

  void aRefusedRegenerationIsRetriedOnTheSameMessage() {
    ChatFixture f;
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    const ChatMessage old = f.at("local-a1");
    f.svc.on("POST", "/api/messages/([^/]+)/retry", fake::Response::error(503, "service_unavailable"));
    (void)f.chat->replies()->retry(old);
    QVERIFY(f.idle());
    QCOMPARE(f.keys(), (QStringList{"local-u0", "local-a1"}));
    // The whole message is compared, not only its key: the refused attempt must leave no trace in
    // the old reply.
    QCOMPARE(f.at("local-a1"), old);
    QCOMPARE(f.chat->notice().action(), tavro::NoticeAction::retry);
    QCOMPARE(f.chat->notice().titleText(), l10n_->l10n()->serviceUnavailableTitle());
    // The refused message is remembered so that the notice's retry can repeat the regeneration
    // without being told which reply it was.
    QVERIFY(f.chat->replies()->refusedRetry());

    // Removes the 503 answer, so that the fake service's own handling answers the second attempt.
    f.svc.clearRoutes();
    // Repeating a regeneration is not a send: text typed in the meantime must stay where it is.
    f.chat->composer()->setText(QStringLiteral("pas envoyé"));
    (void)f.chat->replies()->retryRefused();
    QVERIFY(f.idle());
    QVERIFY(!f.chat->notice().shown());
    // The refused attempt had used number 2 and numbers are not given out again, so this reply is
    // 3.
    QCOMPARE(f.keys(), (QStringList{"local-u0", "local-a3"}));
    QCOMPARE(f.chat->composer()->text(), QStringLiteral("pas envoyé"));
    // Both attempts went to the same server id, the refused one and the one that worked.
    QCOMPARE(f.requests("POST", "/api/messages/" + old.id().toStdString() + "/retry"), size_t(2));
  }

  void aRefusedSendRestoresTheComposer() {
    ChatFixture f;
    // Only the message request is refused; creating the conversation still works, so the failure
    // comes at the second step of the first send.
    f.svc.on("POST", "/api/conversations/([^/]+)/messages", fake::Response::error(404, "not_found"));
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    QVERIFY(f.chat->openMessages().isEmpty());
    QCOMPARE(f.chat->composer()->text(), QStringLiteral("Bonjour"));
    QVERIFY(!f.chat->replies()->refusedRetry());
    QCOMPARE(f.chat->notice().titleText(), l10n_->l10n()->errorNotFound());
    // Unlike the 500 and 503 in the tests above, a 404 offers no retry.
    QCOMPARE(f.chat->notice().action(), tavro::NoticeAction::none);
    // A 401 is the session's business: no notice, no text back.
    f.svc.on("POST", "/api/conversations/([^/]+)/messages", fake::Response::error(401, "unauthenticated"));
    // The notice of the 404 has to go first, or the last check could not tell whether the 401 had
    // raised one.
    f.chat->dismissNotice();
    QVERIFY(f.sendAndWait(QStringLiteral("Encore")));
    QVERIFY(f.chat->openMessages().isEmpty());
    QVERIFY(f.chat->composer()->text().isEmpty());
    QVERIFY(!f.chat->notice().shown());
  }

  // Checks what a list view depends on: no reset, one insertion for each of the two messages, and
  // changes that name a single row and their roles.
  void streamedTextReachesTheListRowByRow() {
    ChatFixture f;
    tavro::MessageListModel* model = f.chat->messages();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changedRows(model, &QAbstractItemModel::dataChanged);
    QSignalSpy notified(f.chat.get(), &ChatController::replyInProgressChanged);
    QVERIFY(f.sendAndWait(QStringLiteral("#script every-event Bonjour")));
    QCOMPARE(resets.size(), 0);
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(model->rowCount(), 2);
    // The key went from the draft to the service's id without a model reset, so the views of the
    // rows can stay.
    QCOMPARE(model->conversationKey(), f.chat->currentIdText());
    for (const QList<QVariant>& change : changedRows) {
      const auto first = change.at(0).value<QModelIndex>();
      const auto last = change.at(1).value<QModelIndex>();
      QCOMPARE(first.row(), last.row());
      const auto roles = change.at(2).value<QList<int>>();
      // In Qt an empty role list means that every role may have changed, and a view would then
      // read the whole row again.
      QVERIFY(!roles.isEmpty());
      // The key is the row's identity; a change of it would have to be a removal and an insertion.
      QVERIFY(!roles.contains(tavro::MessageListModel::KeyRole));
    }
    QCOMPARE(model->data(model->index(1), tavro::MessageListModel::ContentRole).toString(), f.at("local-a1").content());
    QVERIFY(!notified.isEmpty());
  }

  // The stream is held in step with the test: a batch is released only when the end of the one
  // before it is on the row, so changes of different batches cannot merge into one.
  void aStreamedDeltaChangesItsRowOnly() {
    ChatFixture f;
    tavro::test::serveLongConversation(f.svc, "c_long", 48);
    // Ten batches of 100 deltas, each sent once the test saw the one before on the row.
    tavro::test::BatchedReply reply;
    reply.serve(f.svc, "c_long");
    QVERIFY(tavro::test::finish(f.chat->opener()->openConversation(QStringLiteral("c_long"))).value);
    tavro::MessageListModel* model = f.chat->messages();
    QCOMPARE(model->rowCount(), 48);

    QSignalSpy rowChanges(model, &QAbstractItemModel::dataChanged);
    QSignalSpy replyChanges(f.chat->replies(), &tavro::ReplySessionController::replyChanged);
    f.chat->composer()->setText(QStringLiteral("Et la suite ?"));
    (void)f.chat->replies()->send();
    // 48 fetched messages plus the question and the reply, which puts the reply at row 49.
    QCOMPARE(model->rowCount(), 50);
    for (int batch = 0; batch < reply.batches; ++batch) {
      QTRY_VERIFY(
          model->data(model->index(49), tavro::MessageListModel::ContentRole).toString().endsWith(reply.endOf(batch)));
      // Lets the stream go on to the next batch; after the last one it lets the reply finish.
      reply.release(batch);
    }
    QVERIFY(f.idle());

    // Fetched messages take no local numbers, so the first send here still makes local-u0 and
    // local-a1.
    QCOMPARE(f.at("local-a1").status(), QStringLiteral("complete"));
    QCOMPARE(model->data(model->index(49), tavro::MessageListModel::ContentRole).toString(),
             f.at("local-a1").content());
    QVERIFY(f.at("local-a1").content().startsWith(QLatin1String("mot0 mot1 ")));
    // At least one change of the row per batch, each naming that row alone.
    QVERIFY(rowChanges.size() >= reply.batches);
    for (const QList<QVariant>& change : rowChanges) {
      QCOMPARE(change.at(0).value<QModelIndex>().row(), 49);
      QCOMPARE(change.at(1).value<QModelIndex>().row(), 49);
    }
    // Only a lower limit holds, because how many deltas are joined into one change depends on
    // timing.
    QVERIFY(replyChanges.size() >= reply.batches);
    for (const QList<QVariant>& change : replyChanges) QCOMPARE(change.at(0).toString(), QStringLiteral("local-a1"));
    // The chat state's listeners heard the start and the end, never a delta.
  }

  // Three things are open on the service when the chat is disposed: a reply stream, a server
  // preview and a chunked upload. Each must be confirmed as open first, since disposal can only
  // end what it already knows of.
  void disposalEndsTheReplyAndFreesTheServiceResources() {
    ChatFixture f;
    f.svc.on("POST", "/api/conversations/([^/]+)/messages", fake::Response::silentStream());
    f.svc.on("POST", "/api/messages/m1/server-preview",
             fake::Response::json({{"preview", {{"id", "sp-1"}, {"status", "starting"}}}}));
    f.svc.on("POST", "/api/server-previews/([^/]+)/stop",
             fake::Response::json({{"preview", {{"id", "sp-1"}, {"status", "stopped"}}}}));
    f.svc.on("DELETE", "/api/uploads/chunked/([^/]+)", fake::Response::noContent());
    f.chat->composer()->setText(QStringLiteral("Bonjour"));
    (void)f.chat->replies()->send();
    // The stream opens but sends nothing, so the reply stays in this state until disposal.
    QTRY_VERIFY(f.chat->replies()->streaming());
    f.chat->serverPreview()->start(QStringLiteral("c1"), QStringLiteral("m1"));
    // The stop request needs the id sp-1, which the chat has only after this answer.
    QTRY_VERIFY(f.chat->serverPreview()->preview().has_value());
    // A video whose first chunk never gets an answer: its session is open on the service.
    fake::Response hang;
    hang.neverRespond = true;
    f.svc.on("POST", "/api/uploads/chunked",
             fake::Response::json({{"id", "ch-1"}, {"chunk_bytes", 1024}}, 201));
    f.svc.on("PUT", "/api/uploads/chunked/([^/]+)", hang);
    f.chat->attachments()->setPolicy(tavro::AttachmentPolicy({.video = true}));
    // 4096 bytes in chunks of 1024 make four chunks, and the first PUT already hangs, so the
    // upload cannot finish by itself.
    QVERIFY(f.chat->attachments()->add({{.name = QStringLiteral("film.mp4"), .bytes = QByteArray(4096, 'v')}})
                .isEmpty());
    QTRY_VERIFY(f.chat->attachments()->items().first().session.has_value());
    f.chat->dispose();
    // Checked without waiting: the chat's own state ends within dispose(), while the requests
    // below still need the event loop to reach the service.
    QVERIFY(!f.chat->replies()->streaming());
    QTRY_COMPARE(f.requests("POST", "/api/server-previews/sp-1/stop"), size_t(1));
    QTRY_COMPARE(f.requests("DELETE", "/api/uploads/chunked/ch-1"), size_t(1));
    QTRY_COMPARE(f.svc.abortedStreams(), 1);
    // The composer may still be written to after disposal, for example by a field that is closing.
    f.chat->composer()->setText(QStringLiteral("après"));
  }

  // Covers the gap between the request and its stream: at disposal there is no stream to cancel
  // yet, so it has to be cancelled when it arrives.
  void aStreamArrivingAfterDisposalIsCancelled() {
    ChatFixture f;
    QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
    f.svc.on("POST", "/api/conversations/([^/]+)/messages", fake::Response::silentStream());
    f.chat->composer()->setText(QStringLiteral("Encore"));
    (void)f.chat->replies()->send();
    // Follows the send directly, with no turn of the event loop between them; otherwise the stream
    // could already be there.
    f.chat->dispose();
    QTRY_COMPARE(f.svc.abortedStreams(), 1);
    QVERIFY(!f.chat->replies()->streaming());
    // Disposal leaves the message as it was, whereas stop() marks it "cancelled" and adds a note.
    QCOMPARE(f.at("local-a3").status(), QStringLiteral("pending"));
  }
};

// A core application is enough, since these tests read controllers and models and open no window.
QTEST_GUILESS_MAIN(TestChatReplies)
#include "tst_chat_replies.moc"
