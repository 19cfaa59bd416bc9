// The operations against the fake service's stateful content: what the
// program sees when it runs against it, account by account.
#include <QSignalSpy>
#include <QTest>

#include "api/abort_trigger.h"
#include "api/message_api.h"
#include "api/conversation_api.h"
#include "api/memory_api.h"
#include "api/project_api.h"
#include "api/publication_api.h"
#include "demo/content_store.h"
#include "fake_service.h"
#include "support/api_test_support.h"

using namespace tavro;
using tavro::fake::ContentStore;
using tavro::fake::FakeService;
using test::finish;

namespace {

// The events of a reply, read to the end.
QList<SseEvent> readAll(MessageStream& stream) {
  // Both handlers are connected before listen(), so the first event cannot slip past. The wait's
  // result is dropped: if no end comes within the limit, the caller gets the events seen so far
  // and its own checks fail. cancel() runs before the return because the handlers hold references
  // to locals of this function.
  QList<SseEvent> events;
  bool ended = false;
  QObject::connect(&stream, &MessageStream::received, [&](const SseEvent& e) { events << e; });
  QObject::connect(&stream, &MessageStream::ended, [&] { ended = true; });
  stream.listen();
  (void)QTest::qWaitFor([&] { return ended; }, tavro::test::waitLimit(tavro::test::kDefaultWaitMs));
  stream.cancel();
  return events;
}

// Takes the outcome by value so that the result can be moved out, which a move-only result such as
// std::unique_ptr<MessageStream> needs. Use it where success is expected; tests of a refusal keep
// the Outcome and read its error.
template <class T>
T valueOf(test::Outcome<T> outcome) {
  // Logged first because value() below throws on an empty optional, and that exception would not
  // tell which status the service gave.
  if (outcome.error)
    qWarning() << "failed:" << outcome.error->statusCode() << outcome.error->code().value_or(QString());
  return std::move(outcome.value.value());
}

// Keeps the order of the list, so comparing ids also checks how the service sorts.
QStringList idsOf(const QList<Conversation>& list) {
  QStringList out;
  for (const Conversation& c : list) out << c.id();
  return out;
}

}  // namespace

// One service runs for all the tests, and its content is kept per token. init() therefore isolates
// the tests by signing in under new tokens rather than by restarting the service.
class TestDemoContent : public QObject {
  Q_OBJECT

  FakeService svc_;
  // Two accounts on the same service, replaced before each test. Most tests need alice_ alone;
  // bob_ shows what is shared between accounts and what is not.
  std::unique_ptr<test::TestClient> alice_;
  std::unique_ptr<test::TestClient> bob_;

  // Reads the address from svc_, so it is called from init(), after initTestCase() has started the
  // service.
  std::unique_ptr<test::TestClient> signedIn(const QString& token) {
    auto client = test::clientFor(QString::fromStdString(svc_.baseUrlString()));
    client->setToken(token);
    return client;
  }

 private slots:
  void initTestCase() {
    svc_.installService();
    // Set before start(), so that every reply streamed in these tests runs without the delay.
    svc_.state().slot<ContentStore>().replyDelayMs = 0;
    QVERIFY(svc_.start());
  }

  void init() {
    // Fresh tokens: each test starts from the demo content.
    static int round = 0;
    // Qt Test calls init() before each test function, so the first test gets alice-1 and bob-1,
    // the second alice-2 and bob-2. A reused token would bring back what an earlier test had
    // changed.
    ++round;
    alice_ = signedIn(QStringLiteral("alice-%1").arg(round));
    bob_ = signedIn(QStringLiteral("bob-%1").arg(round));
  }

  void listsFiltersAndSearches() {
    ConversationApi api(*alice_);
    QCOMPARE(idsOf(valueOf(finish(api.conversations()))), (QStringList{"c_2", "c_1", "c_3"}));
    QCOMPARE(idsOf(valueOf(finish(api.conversations(QStringLiteral("p_1"))))), QStringList{"c_2"});
    // The query has blanks around it and is in capitals, yet it must find "Potiron": neither the
    // outer blanks nor the case may count.
    const QList<Conversation> found = valueOf(finish(api.searchConversations(QStringLiteral(" POTIRON "))));
    QCOMPARE(idsOf(found), QStringList{"c_1"});
    // Indexing is possible here because a failed QCOMPARE above returns from the test, so the list
    // holds exactly one conversation.
    QVERIFY(found[0].snippet()->contains("Potiron"));
    QVERIFY(found[0].starred());
  }

  void sendsAndStreamsAReply() {
    ConversationApi api(*alice_);
    const Conversation created = valueOf(finish(api.createConversation(QStringLiteral("p_1"))));
    QCOMPARE(created.projectId(), std::optional<QString>("p_1"));

    SendMessageArgs args;
    args.content = QStringLiteral("Bonjour, tu peux m'aider ?");
    args.tier = TavroTier::quick;
    std::unique_ptr<MessageStream> stream = valueOf(finish(MessageApi(*alice_).sendMessage(created.id(), args)));
    const QList<SseEvent> events = readAll(*stream);
    // More than "start" and "done" with a single piece between them: the text has to arrive in at
    // least two further events.
    QVERIFY(events.size() > 3);
    QCOMPARE(events.first().event, QString("start"));
    QCOMPARE(events.last().event, QString("done"));
    // The "delta" texts joined in order must equal the content of the final message in "done". A
    // lost, doubled or swapped piece would show here.
    QString streamed;
    for (const SseEvent& e : events)
      if (e.event == "delta") streamed += asString(field(e.json(), "text"));
    const Json final = field(events.last().json(), "message");
    QCOMPARE(streamed, asString(field(final, "content")));
    // The demo reply quotes the message, which proves that the text sent reached the service.
    QVERIFY(streamed.contains(args.content));
    QCOMPARE(asString(field(final, "tier")), QString("quick"));

    // Read back from the service rather than from the stream: the user's message comes first, then
    // the reply, under the same id that "done" announced.
    const ConversationDetail detail = valueOf(finish(api.conversation(created.id())));
    QCOMPARE(detail.messages().size(), 2);
    QCOMPARE(detail.messages()[0].content(), args.content);
    QCOMPARE(detail.messages()[1].id(), asString(field(final, "id")));
    QCOMPARE(detail.conversation().title(), args.content);  // the first message names it
    QVERIFY(!detail.publication());

    QVERIFY(finish(api.sendFeedback(detail.messages()[1].id(), QStringLiteral("up"))).value);
    QVERIFY(finish(api.sendToolResult(detail.messages()[1].id(), {.callId = "call1", .output = "ok"})).value);
    // Sending feedback reports only success, so the conversation is fetched again to see that the
    // rating was stored on the reply.
    const ConversationDetail rated = valueOf(finish(api.conversation(created.id())));
    QCOMPARE(rated.messages()[1].feedback(), std::optional<QString>("up"));
  }

  // m_2 is the reply in the demo conversation c_1. After the retry there are still two messages
  // but the second has another id, so the new reply takes the old one's place instead of being
  // appended.
  void retriesAReply() {
    ConversationApi api(*alice_);
    std::unique_ptr<MessageStream> stream = valueOf(finish(MessageApi(*alice_).retryMessage("m_2", {.tier = TavroTier::standard})));
    const QList<SseEvent> events = readAll(*stream);
    QCOMPARE(events.last().event, QString("done"));
    const ConversationDetail detail = valueOf(finish(api.conversation("c_1")));
    QCOMPARE(detail.messages().size(), 2);
    QVERIFY(detail.messages()[1].id() != "m_2");
  }

  void publishesRenamesAndUnpublishes() {
    ConversationApi conversations(*alice_);
    PublicationApi alice(*alice_);
    PublicationApi bob(*bob_);
    // Created without a project. The first message sent to it also decides the site name checked
    // below.
    const Conversation created = valueOf(finish(conversations.createConversation()));
    std::unique_ptr<MessageStream> stream = valueOf(
        finish(MessageApi(*alice_).sendMessage(created.id(), {.content = "Une page pour ma boulangerie", .tier = TavroTier::standard})));
    const QList<SseEvent> events = readAll(*stream);
    // Publishing works on a reply, not on a conversation, so the id is taken from the final
    // message of the stream.
    const QString reply = asString(field(field(events.last().json(), "message"), "id"));

    const Publication published = valueOf(finish(alice.publish(reply)));
    // Derived from the first message: lower case, with hyphens for the blanks.
    QCOMPARE(published.subdomain(), QString("une-page-pour-ma-boulangerie"));
    QCOMPARE(published.version(), std::optional<qint64>(1));
    // The conversation now carries the same publication that publish() returned.
    QCOMPARE(valueOf(finish(conversations.conversation(created.id()))).publication(), std::optional(published));

    // Site names are shared by every account; a site's own name is free to it.
    const SiteNameCheck taken = valueOf(finish(bob.checkSiteName("cafe-creme")));
    QVERIFY(!taken.available());
    QCOMPARE(taken.reason(), std::optional<QString>("taken"));
    // The suggestion is the wanted name with a number added.
    QCOMPARE(taken.suggestion(), std::optional<QString>("cafe-creme-2"));
    // With pub_1 given as the site that asks, its own name counts as available. The same name was
    // refused to bob just above.
    QVERIFY(valueOf(finish(alice.checkSiteName("cafe-creme", QStringLiteral("pub_1")))).available());
    // A doubled hyphen makes the name invalid, which is a different reason from "taken".
    QCOMPARE(valueOf(finish(alice.checkSiteName("a--b"))).reason(), std::optional<QString>("invalid"));

    // Another of her own sites holds that name.
    const test::Outcome<Publication> refused = finish(alice.renamePublication(published.slug(), "cafe-creme"));
    QCOMPARE(refused.error->code(), std::optional<QString>("name_unavailable"));
    // The error code says only that the name cannot be had; the cause is in the body, with the
    // same word that checkSiteName() uses.
    QCOMPARE(refused.error->body().value("reason", ""), "taken");
    const Publication renamed = valueOf(finish(alice.renamePublication(published.slug(), "ma-boulangerie")));
    // Renaming changes the url but not the slug, so the slug from the first publish still
    // identifies the site when it is unpublished below.
    QCOMPARE(renamed.slug(), published.slug());
    QVERIFY(renamed.url().endsWith("/sites/ma-boulangerie"));
    QVERIFY(finish(alice.unpublish(published.slug())).value);
    QVERIFY(!valueOf(finish(conversations.conversation(created.id()))).publication());
  }

  void projectsAndTheirFiles() {
    ProjectApi api(*alice_);
    const Project created =
        valueOf(finish(api.createProject(QStringLiteral("Pour réviser"), QStringLiteral("Sois bref."), "Bac")));
    QCOMPARE(created.name(), QString("Bac"));
    const Attachment file =
        valueOf(finish(api.addProjectFile(created.id(), nullptr, "# Dates", "text/markdown", "dates.md")));
    QCOMPARE(file.name(), QString("dates.md"));
    const ProjectDetail detail = valueOf(finish(api.project(created.id())));
    // The count on the project and the list of files must agree after the upload.
    QCOMPARE(detail.project().fileTotal(), 1);
    QCOMPARE(detail.files()->size(), 1);
    QCOMPARE(detail.conversations()->size(), 0);
    // Only the sharing flag is given. The instructions must come back as they were, so a field
    // left out of the update is left alone.
    const Project shared = valueOf(finish(api.updateProject(created.id(), {.sharedWithOrganization = true})));
    QVERIFY(shared.sharedWithOrganization());
    QCOMPARE(shared.instructions(), QString("Sois bref."));
    QVERIFY(finish(api.removeProjectFile(created.id(), file.id())).value);
    QCOMPARE(valueOf(finish(api.projectFiles(created.id()))).size(), 0);
    // The project made here and the demo project p_1.
    QCOMPARE(valueOf(finish(api.projects())).size(), 2);
    QVERIFY(finish(api.deleteProject("p_1")).value);
    // Its conversations stay, outside any project.
    const QList<Conversation> all = valueOf(finish(ConversationApi(*alice_).conversations()));
    // c_2 belonged to p_1. It keeps its place at the head of the list, as this test adds no
    // conversation, and only loses its project.
    QCOMPARE(all[0].id(), QString("c_2"));
    QVERIFY(!all[0].projectId());
  }

  // The count goes from 2 to 3 with the new memory, stays there through the update, and is back at
  // 2 once mem_1 is deleted.
  void memories() {
    MemoryApi api(*alice_);
    QCOMPARE(valueOf(finish(api.memories())).size(), 2);
    const Memory added = valueOf(finish(api.createMemory(QStringLiteral("Joue du piano."))));
    const Memory changed = valueOf(finish(api.updateMemory(added.id(), QStringLiteral("Joue du violon."))));
    QCOMPARE(changed.content(), QString("Joue du violon."));
    QVERIFY(finish(api.deleteMemory("mem_1")).value);
    QCOMPARE(valueOf(finish(api.memories())).size(), 2);
    // Text made of blanks alone is refused with 422 and adds nothing.
    const test::Outcome<Memory> blank = finish(api.createMemory(QStringLiteral("  ")));
    QCOMPARE(blank.error->statusCode(), 422);
    QVERIFY(finish(api.clearMemories()).value);
    QCOMPARE(valueOf(finish(api.memories())).size(), 0);
  }

  // Bob empties his own list first; alice must still see her three demo conversations.
  void accountsAreApart() {
    QVERIFY(finish(ConversationApi(*bob_).deleteAllConversations()).value);
    QCOMPARE(valueOf(finish(ConversationApi(*bob_).conversations())).size(), 0);
    QCOMPARE(valueOf(finish(ConversationApi(*alice_).conversations())).size(), 3);
    // Drops the token but keeps the client, so the next calls go out without a session. init()
    // builds a new client for the test that follows.
    alice_->setToken(std::nullopt);
    const test::Outcome<QList<Conversation>> anonymous = finish(ConversationApi(*alice_).conversations());
    QCOMPARE(anonymous.error->statusCode(), 401);
    // The hosting partner needs no session.
    QVERIFY(valueOf(finish(PublicationApi(*alice_).site())).hostingPartner());
  }
};

// Runs the tests under a QCoreApplication: the network code needs an event loop but no display.
QTEST_GUILESS_MAIN(TestDemoContent)
#include "tst_demo_content.moc"
