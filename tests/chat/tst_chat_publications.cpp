// Publications kept per conversation, the hosting partner fetched once, the
// optimistic rating put back after a refusal, and generated files handed to
// the composer.

#include <QSignalSpy>
#include <QTest>

#include "chat_testing.h"

using tavro::Json;
using tavro::AttachmentProblem;
using tavro::ChatController;
using tavro::ChatMessage;
using tavro::GeneratedFile;
using tavro::Publication;
using tavro::test::ChatFixture;
using tavro::test::finish;
using tavro::test::runUntil;
namespace fake = tavro::fake;


namespace {

// Builds the service's answer without a conversation id, so the controller has to work out the
// conversation from the message. Slug and subdomain are separate so that a rename can keep slug
// s_1 and change only the subdomain.
fake::Response publicationAnswer(const std::string& slug, const std::string& subdomain) {
  return fake::Response::json(
      {{"publication", {{"slug", slug}, {"url", "https://" + subdomain + ".example.net/"}, {"subdomain", subdomain}}}});
}

}  // namespace

// Each test builds its own ChatFixture, so routes, conversations and request counts never pass
// from one to the next. Answers are set with f.svc.on before the call that needs them; finish runs
// a call to its end, while start leaves it running so that the state in between can be checked.
class TestChatPublications : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;

 private slots:
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  // Tells all(), keyed by conversation id, from publication(), which reads the open conversation:
  // m_2 belongs to c_1 and m_6 to c_3.
  void publicationsGoToTheConversationOfTheMessage() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_1"))).done);
    // c_3 has to be opened last: with c_1 still open, the check below that publication() is empty
    // would fail.
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_3"))).done);
    // Answers without a conversation id: stored where the message is.
    f.svc.on("POST", "/api/messages/m_2/publish", publicationAnswer("s_1", "soupes"));
    // The same slug as for m_2, so one site is stored under two keys, which the rename and the
    // removal below rely on.
    f.svc.on("POST", "/api/messages/m_6/publish", publicationAnswer("s_1", "soupes"));
    QVERIFY(!finish(f.chat->publications()->publish(QStringLiteral("m_2"))).error);
    QCOMPARE(f.chat->publications()->all().count(QStringLiteral("c_1")), size_t(1));
    QVERIFY(!f.chat->publications()->publication());
    QVERIFY(!finish(f.chat->publications()->publish(QStringLiteral("m_6"))).error);
    QVERIFY(f.chat->publications()->publication());

    // One site stored under two conversations: a rename updates both.
    f.svc.on("PATCH", "/api/publications/s_1", publicationAnswer("s_1", "potages"));
    // A copy, so it still holds "soupes" while the rename rewrites the stored entries.
    const Publication old = *f.chat->publications()->publication();
    QVERIFY(!finish(f.chat->publications()->rename(old, QStringLiteral("potages"))).error);
    for (const auto& [key, publication] : f.chat->publications()->all())
      QCOMPARE(publication.subdomain(), QStringLiteral("potages"));

    f.svc.on("DELETE", "/api/publications/s_1", fake::Response::noContent());
    QVERIFY(!finish(f.chat->publications()->unpublish(*f.chat->publications()->publication())).error);
    // The single DELETE was asked for through c_3's entry; the map is empty only if c_1's entry
    // with the same slug went too.
    QVERIFY(f.chat->publications()->all().empty());
  }

  // Publishing and taking a site down tell the publications' listeners
  // only: no list, composer, row or catch-all notification.
  void publishingNotifiesThePublicationsOnly() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_1"))).done);
    // The messages must have arrived before the spies are attached, or rows filled by the load
    // would be counted as caused by publishing.
    QVERIFY(runUntil([&] { return !f.chat->loadingMessages(); }));
    f.svc.on("POST", "/api/messages/m_2/publish", publicationAnswer("s_1", "soupes"));
    f.svc.on("DELETE", "/api/publications/s_1", fake::Response::noContent());
    tavro::PublicationsController* sites = f.chat->publications();
    QCOMPARE(f.chat->property("publications").value<tavro::PublicationsController*>(), sites);

    QSignalSpy published(sites, &tavro::PublicationsController::publicationChanged);
    QSignalSpy list(f.chat->conversations(), &tavro::ConversationListController::listChanged);
    QSignalSpy composer(f.chat->composer(), &tavro::ComposerState::textChanged);
    QSignalSpy rows(f.chat->messages(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(f.chat->messages(), &QAbstractItemModel::modelReset);
    QSignalSpy recent(f.chat->conversations()->recentList(), &QAbstractItemModel::dataChanged);

    QVERIFY(!finish(sites->publish(QStringLiteral("m_2"))).error);
    QCOMPARE(published.size(), 1);
    QCOMPARE(published.first().first().toString(), QStringLiteral("c_1"));
    QVERIFY(f.chat->publications()->publication());
    QVERIFY(!finish(sites->unpublish(*f.chat->publications()->publication())).error);
    // The spy adds up: one signal from publishing and one from taking the site down.
    QCOMPARE(published.size(), 2);
    QCOMPARE(published.last().first().toString(), QStringLiteral("c_1"));
    QVERIFY(!f.chat->publications()->publication());

    // Delivers notifications still queued; without it a late one would come after the zero counts
    // were checked.
    QCoreApplication::processEvents();
    QCOMPARE(list.size(), 0);
    QCOMPARE(composer.size(), 0);
    QCOMPARE(rows.size(), 0);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(recent.size(), 0);

    // The same site learnt again from the service is no change.
    sites->adopt(QStringLiteral("c_1"), std::nullopt);
    // c_1 holds no publication after the removal, so adopting none matches what is stored and the
    // count stays at 2.
    QCOMPARE(published.size(), 2);
  }

  // Four loads, two requests: the first gets the 503, the next two share one request, and the last
  // is answered from what was kept.
  void theHostingPartnerIsFetchedOnceAndAskedAgainAfterAFailure() {
    ChatFixture f;
    f.svc.onSequence("GET", "/api/site",
                     {fake::Response::error(503, "unavailable"),
                      fake::Response::json({{"hosting_partner", {{"name", "Hébergeur"}, {"url", "https://h.example"}}}})});
    // The outer value is the call's result, the inner one the partner: a failed request ends
    // normally with no partner.
    QVERIFY(!finish(f.chat->publications()->loadHostingPartner()).value->has_value());
    // Both calls start before either is waited for, so the second finds the first still under way.
    auto first = tavro::test::start(f.chat->publications()->loadHostingPartner());
    auto second = tavro::test::start(f.chat->publications()->loadHostingPartner());
    QVERIFY(runUntil([&] { return first->done && second->done; }));
    QCOMPARE((*second->value)->name(), QStringLiteral("Hébergeur"));
    QVERIFY(finish(f.chat->publications()->loadHostingPartner()).value->has_value());
    QCOMPARE(f.svc.requestsTo("/api/site").size(), size_t(2));
  }

  // An empty string stands for no rating, both in the columns and in the feedback lambda of the
  // test.
  void aRefusedRatingShowsTheOldOneAgain_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("asked");
    QTest::newRow("up over down") << "down" << "up";
    QTest::newRow("cleared") << "up" << "";
    QTest::newRow("first rating") << "" << "down";
  }
  void aRefusedRatingShowsTheOldOneAgain() {
    QFETCH(QString, before);
    QFETCH(QString, asked);
    ChatFixture f;
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_1"))).done);
    const auto feedback = [&] { return f.at("m_2").feedback().value_or(QString()); };
    // The starting rating has to be accepted, so it is sent before the route that answers 500 is
    // set.
    if (!before.isEmpty()) QVERIFY(!finish(f.chat->publications()->rate(f.at("m_2"), before)).error);
    QCOMPARE(feedback(), before);

    f.svc.on("POST", "/api/messages/m_2/feedback", fake::Response::error(500, "internal"));
    const std::optional<QString> value = asked.isEmpty() ? std::nullopt : std::optional(asked);
    auto outcome = tavro::test::start(f.chat->publications()->rate(f.at("m_2"), value));
    // Checked before the event loop runs again, so the service's refusal cannot have been handled
    // yet. In the first row this reads "up", and "down" again once the 500 is in.
    QCOMPARE(feedback(), asked);
    QVERIFY(runUntil([&] { return outcome->done; }));
    QVERIFY(outcome->error);
    QCOMPARE(feedback(), before);
  }

  void ratingAMessageWithoutServerIdSendsNothing() {
    ChatFixture f;
    // The id is the local key itself, which marks a message the service has not named yet.
    const ChatMessage local({.id = "local-a4", .role = "assistant", .localKey = "local-a4"});
    QVERIFY(!finish(f.chat->publications()->rate(local, QStringLiteral("up"))).error);
    QCOMPARE(f.requests("POST", "/api/messages"), size_t(0));
  }

  void generatedFilesIntoTheComposer_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("features");
    QTest::addColumn<bool>("added");
    QTest::addColumn<int>("problem");  // -1: none
    // A null Json means the features are never loaded; a document is then accepted.
    QTest::newRow("document, features unknown") << "document" << Json() << true << -1;
    QTest::newRow("pdf, uploads off") << "pdf" << Json{{"uploads", false}} << false
                                      << int(AttachmentProblem::unsupported);
    // This row and the next two expect neither an entry nor a problem: the file is left out
    // without a rejection.
    QTest::newRow("video") << "video" << Json() << false << -1;
    QTest::newRow("plain file") << "file" << Json() << false << -1;
    QTest::newRow("image through the file entry") << "image" << Json() << false << -1;
  }
  void generatedFilesIntoTheComposer() {
    QFETCH(QString, kind);
    QFETCH(Json, features);
    QFETCH(bool, added);
    QFETCH(int, problem);
    ChatFixture f;
    if (!features.is_null()) {
      f.svc.on("GET", "/api/ai/features", fake::Response::json(features));
      QVERIFY(finish(f.chat->conversations()->loadFeatures()).done);
    }
    const int focus = f.chat->composerFocus();
    const GeneratedFile file = GeneratedFile::fromJson({{"id", "up_1"}, {"name", "rapport"}, {"kind", kind.toStdString()}});
    const auto rejection = f.chat->publications()->attachGenerated(file, false);
    // -1 stands both for a file added and for one left out silently; the entry count on the next
    // line tells them apart.
    QCOMPARE(rejection ? int(rejection->problem) : -1, problem);
    QCOMPARE(f.chat->attachments()->items().size(), added ? 1 : 0);
    // composerFocus is a counter, so a request for the focus shows as one more than before.
    QCOMPARE(f.chat->composerFocus(), added ? focus + 1 : focus);
    // The same file twice is one entry.
    if (added) {
      QVERIFY(!f.chat->publications()->attachGenerated(file, false));
      QCOMPARE(f.chat->attachments()->items().size(), 1);
    }
  }

  void generatedImagesNeedTheImageSwitch() {
    ChatFixture f;
    f.svc.on("GET", "/api/ai/features", fake::Response::json({{"images", false}}));
    QVERIFY(finish(f.chat->conversations()->loadFeatures()).done);
    const GeneratedFile image = GeneratedFile::fromJson({{"id", "up_2"}, {"name", "logo.png"}, {"kind", "image"}});
    // The last argument marks the image entry; the test above passes false, and there an image is
    // left out without a problem.
    const auto rejection = f.chat->publications()->attachGenerated(image, true);
    QVERIFY(rejection);
    QCOMPARE(rejection->problem, AttachmentProblem::imagesUnsupported);
    QVERIFY(f.chat->attachments()->isEmpty());
  }
};

// Runs on a QCoreApplication, without a GUI. The .moc include below is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestChatPublications)
#include "tst_chat_publications.moc"
