// The demo answers each request in its language (Accept-Language): the store
// build log, the names of the scripted reply and the sample content.
#include <QTest>
#include <algorithm>

#include "demo/content_store.h"
#include "demo/store_builds.h"
#include "fake_service.h"
#include "tools/demo_client.h"

using tavro::fake::Json;
using tavro::test::DemoClient;

namespace {

// One running demo service with its own state. Each test function builds a new one, and Qt Test
// calls the function once per data row, so builds, conversations and edits of one language do not
// reach the next row.
struct DemoLanguageFixture {
  tavro::fake::FakeService svc;

  DemoLanguageFixture() {
    svc.installService();
    // Set before start(), while no request can be running, so it is written without the lock that
    // a change to a running service takes.
    svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 0;
    (void)svc.start();
  }
};

// The messages of the events from `source` ("service" or "runner").
QStringList messagesOf(const Json& events, const std::string& source) {
  // Keeps the order of the log. An event without a source reads as "" and is left out; an absent
  // or null event list gives an empty list, which the callers' comparisons then reject.
  QStringList out;
  for (const Json& event : events)
    if (event.value("source", "") == source) out << QString::fromStdString(event.value("message", ""));
  return out;
}

}  // namespace

// The functions come in pairs: the one ending in _data fills a table, and its partner runs once
// for each row. A QFETCH has to repeat the name and type of its addColumn exactly, or the run
// aborts. Clients in one test share a token, so they act for the same account and differ only in
// the language they ask for.
class TestDemoLanguages : public QObject {
  Q_OBJECT

 private slots:
  // A build started in French and followed in another language words the
  // service's lines, the earlier ones too, in the language of the read, and
  // a failed build's message; the build machine's output is left as it is.
  void buildLogFollowsTheReader_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("log");  // queued, the first step, ..., the end
    QTest::addColumn<QString>("failure");
    QTest::newRow("ar") << QByteArray("ar") << QStringList{"في قائمة الانتظار", "جارٍ تجهيز المشروع", "اكتمل الإنشاء"}
                        << QStringLiteral("توقّفت آلة الإنشاء: build_failed");
    // The region in "de-DE", like the one in "pt-BR" below, checks that a regional tag is answered
    // with the texts of its plain language.
    QTest::newRow("de") << QByteArray("de-DE")
                        << QStringList{"In der Warteschlange", "Projekt wird vorbereitet", "Build abgeschlossen"}
                        << QStringLiteral("Die Build-Maschine hat angehalten: build_failed");
    QTest::newRow("en") << QByteArray("en") << QStringList{"Queued", "Preparing the project", "Build finished"}
                        << QStringLiteral("The build machine stopped: build_failed");
    QTest::newRow("es") << QByteArray("es") << QStringList{"En cola", "Preparando el proyecto", "Compilación terminada"}
                        << QStringLiteral("La máquina de compilación se detuvo: build_failed");
    // Here the reader uses the same language as the client that starts the build, so this row
    // covers a log that needs no rewording.
    QTest::newRow("fr") << QByteArray("fr")
                        << QStringList{"En file d'attente", "Préparation du projet", "Compilation terminée"}
                        << QStringLiteral("La machine de compilation s'est arrêtée : build_failed");
    QTest::newRow("pt") << QByteArray("pt-BR") << QStringList{"Na fila", "Preparando o projeto", "Compilação concluída"}
                        << QStringLiteral("A máquina de compilação parou: build_failed");
  }
  void buildLogFollowsTheReader() {
    QFETCH(QByteArray, language);
    QFETCH(QStringList, log);
    QFETCH(QString, failure);
    DemoLanguageFixture f;
    DemoClient french(f.svc, "fr");
    french.signInAsDemo();
    // Signing in a second time is not needed: taking over the token makes both clients the same
    // person, so a difference between their answers can only come from the language.
    DemoClient reader(f.svc, language);
    reader.token = french.token;

    const Json target = {{"targets", {"android_aab"}}};
    const std::string id = french.post("/api/build/apps/7/builds", target)["build"].value("id", "");
    // An empty id would turn the next path into the address of the build list, so the test stops
    // here instead of failing later with a less clear message.
    QVERIFY(!id.empty());
    (void)french.get("/api/build/builds/" + id);  // the first step is logged during a French read
    // The loop condition reads the status before the first answer is there, and value() throws on
    // a null JSON value. The empty object makes that first status "".
    Json detail = {{"build", Json::object()}};
    // There is no pause between the reads, so the test counts on the reads themselves to move the
    // build on. The limit of ten makes a stuck build fail at the status check below instead of
    // looping for ever.
    for (int read = 0; read < 10 && detail["build"].value("status", "") != "succeeded"; ++read)
      detail = reader.get("/api/build/builds/" + id);
    QCOMPARE(detail["build"].value("status", ""), std::string("succeeded"));
    const QStringList lines = messagesOf(detail["events"], "service");
    // Queued, preparing, building for Android, uploading, finished.
    QCOMPARE(lines.size(), 5);
    // The same text is expected in each row, whatever the reader's language. Comparing the whole
    // list also proves that the runner wrote exactly one line.
    QCOMPARE(messagesOf(detail["events"], "runner"), QStringList{"$ ./gradlew bundleRelease assembleRelease"});
    // Both lines were logged during French requests, the first by the POST and the second by the
    // French read. In the "de" row they must still come out as "In der Warteschlange" and "Projekt
    // wird vorbereitet", which shows that the wording is chosen on reading.
    QCOMPARE(lines.mid(0, 2), log.mid(0, 2));
    QCOMPARE(lines.last(), log.last());
    // An app's last build is worded like the build.
    const Json overview = reader.get("/api/build");
    // Relies on app 7, the one built above, standing first in the list of apps.
    QCOMPARE(overview["apps"][0]["last_build"].value("status", ""), std::string("succeeded"));

    {
      // The service is already running and its handlers use the same state, so the change is made
      // under the lock. The braces release it before the next request, whose handler may need it.
      std::lock_guard lock(f.svc.state().lock());
      f.svc.state().slot<tavro::fake::StoreBuildDemo>().endStatus = "failed";
    }
    const std::string failed = french.post("/api/build/apps/7/builds", target)["build"].value("id", "");
    // The variable still holds the first build, whose status is "succeeded", so the loop is
    // entered. Read 0 goes to the reader, read 1 to the French client and so on, which has the
    // steps logged under changing languages.
    for (int read = 0; read < 10 && detail["build"].value("status", "") != "failed"; ++read)
      detail = (read % 2 ? french : reader).get("/api/build/builds/" + failed);
    // The loop may have ended on a French read, so the build is fetched once more in the reader's
    // language before its texts are compared.
    detail = reader.get("/api/build/builds/" + failed);
    QCOMPARE(QString::fromStdString(detail["build"].value("error_message", "")), failure);
    QCOMPARE(detail["events"].back().value("level", ""), std::string("error"));
    // The code stays untranslated at the end of the sentence: the German line, for example, ends
    // in ": build_failed" just as the Arabic one does.
    QVERIFY(messagesOf(detail["events"], "service").last().endsWith(QLatin1String("build_failed")));
    QCOMPARE(reader.get("/api/build")["apps"][0]["last_build"].value("error_message", ""), failure.toStdString());
  }

  // "#script every-event" names its reasoning, agents, memory and the task it
  // sets in the language of the message, and the task it names is the
  // account's, as the task list gives it.
  void scriptedReplyNamesFollowTheMessage_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("thinking");
    // Listed in the reverse of the order in which the names arrive; the test turns them round
    // while collecting.
    QTest::addColumn<QStringList>("agents");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("task");
    QTest::newRow("ar") << QByteArray("ar") << QStringLiteral("أفكّر في السؤال.") << QStringList{"القارئ", "الباحث"}
                        << QStringLiteral("يحبّ المطر") << QStringLiteral("أخذ مظلّة");
    QTest::newRow("de") << QByteArray("de") << QStringLiteral("Ich denke über die Frage nach.")
                        << QStringList{"Leser", "Forscher"} << QStringLiteral("Mag den Regen")
                        << QStringLiteral("Regenschirm mitnehmen");
    QTest::newRow("en") << QByteArray("en-GB") << QStringLiteral("Thinking about the question.")
                        << QStringList{"Reader", "Researcher"} << QStringLiteral("Likes the rain")
                        << QStringLiteral("Take an umbrella");
    QTest::newRow("es") << QByteArray("es") << QStringLiteral("Estoy pensando en la pregunta.")
                        << QStringList{"Lector", "Investigador"} << QStringLiteral("Le gusta la lluvia")
                        << QStringLiteral("Llevar paraguas");
    QTest::newRow("fr") << QByteArray("fr") << QStringLiteral("Je réfléchis à la question.")
                        << QStringList{"Lecteur", "Chercheur"} << QStringLiteral("Aime la pluie")
                        << QStringLiteral("Prendre un parapluie");
    QTest::newRow("pt") << QByteArray("pt") << QStringLiteral("Estou pensando na pergunta.")
                        << QStringList{"Leitor", "Pesquisador"} << QStringLiteral("Gosta de chuva")
                        << QStringLiteral("Levar guarda-chuva");
  }
  void scriptedReplyNamesFollowTheMessage() {
    QFETCH(QByteArray, language);
    QFETCH(QString, thinking);
    QFETCH(QStringList, agents);
    QFETCH(QString, memory);
    QFETCH(QString, task);
    DemoLanguageFixture f;
    DemoClient c(f.svc, language);
    c.signInAsDemo();
    const std::string conversation = c.post("/api/conversations")["conversation"].value("id", "");
    // The text sent is the same in each row, so the service cannot tell the language from its
    // words; only the language of the request is left to choose the names.
    const tavro::test::DemoAnswer sent =
        c.send("POST", "/api/conversations/" + conversation + "/messages", {{"content", "#script every-event Hi"}});
    QCOMPARE(sent.status, 200);
    // The reasoning may come in several pieces, so they are joined in order of arrival and
    // compared as one text.
    QString thought;
    QStringList named;
    // Starts as an object so that a reply without an automation event ends in a failed title
    // comparison, not in an exception from value().
    Json card = Json::object();
    for (const auto& [name, data] : tavro::test::demoEvents(sent.body)) {
      if (name == "thinking") thought += QString::fromStdString(data.value("text", ""));
      if (name == "memory") QCOMPARE(QString::fromStdString(data.value("content", "")), memory);
      if (name == "automation") card = data;
      // Prepending turns the order round: if Researcher arrives first and Reader second, the list
      // becomes Reader, Researcher, as the "en" row expects. A name sent twice would make the list
      // too long and fail the comparison.
      if (name == "agents")
        for (const Json& agent : data["agents"]) named.prepend(QString::fromStdString(agent.value("name", "")));
    }
    QCOMPARE(thought, thinking);
    QCOMPARE(named, agents);
    QCOMPARE(QString::fromStdString(card.value("title", "")), task);
    QCOMPARE(card.value("action", ""), std::string("created"));

    const Json list = c.get("/api/automations")["data"];
    // Looked up by id, not by title or place, since the account's list can hold sample tasks as
    // well.
    const auto found = std::find_if(list.begin(), list.end(), [&](const Json& a) { return a["id"] == card["id"]; });
    QVERIFY(found != list.end());
    QCOMPARE(QString::fromStdString(found->value("title", "")), task);
    // Compared as dumped text, which works for whatever JSON type the value has and prints both
    // sides when they differ.
    QCOMPARE((*found)["schedule"].dump(), card["schedule"].dump());
    QCOMPARE((*found)["next_run_at"].dump(), card["next_run_at"].dump());
    // The same script again names the same task, as changed, not a second one.
    const tavro::test::DemoAnswer again =
        c.send("POST", "/api/conversations/" + conversation + "/messages", {{"content", "#script every-event Hi"}});
    for (const auto& [name, data] : tavro::test::demoEvents(again.body))
      if (name == "automation") QCOMPARE(data.value("action", ""), std::string("updated"));
    // Compared with the earlier length and not with 1, because the sample tasks count too.
    QCOMPARE(c.get("/api/automations")["data"].size(), list.size());
    // Left as it came, the task reads in the language of each request.
    const bool french = language == "fr";
    // The second language must differ from the first, or nothing would be reworded. The "fr" row
    // therefore rereads in German and all the others in French: "ar" expects "Prendre un
    // parapluie".
    DemoClient other(f.svc, french ? "de" : "fr");
    other.token = c.token;
    const Json reread = other.get("/api/automations")["data"];
    const auto reworded =
        std::find_if(reread.begin(), reread.end(), [&](const Json& a) { return a["id"] == card["id"]; });
    QVERIFY(reworded != reread.end());
    QCOMPARE(reworded->value("title", ""), std::string(french ? "Regenschirm mitnehmen" : "Prendre un parapluie"));
  }

  // The sample content is seeded in the first request's language and worded
  // in each later request's, except what the person changed.
  void sampleContentFollowsEachRequest_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("texts");  // a conversation, a project, a memory, a task
    QTest::newRow("ar") << QByteArray("ar")
                        << QStringList{"أفكار لوصفات الخريف", "موقع المقهى", "يفضّل الإجابات القصيرة.", "جولة صحفية"};
    QTest::newRow("de") << QByteArray("de-DE")
                        << QStringList{"Rezeptideen für den Herbst", "Website des Cafés", "Bevorzugt kurze Antworten.",
                                       "Presseschau"};
    QTest::newRow("en") << QByteArray("en")
                        << QStringList{"Autumn recipe ideas", "Café website", "Prefers short answers.", "Press review"};
    QTest::newRow("es") << QByteArray("es")
                        << QStringList{"Ideas de recetas de otoño", "Web de la cafetería",
                                       "Prefiere respuestas cortas.", "Resumen de prensa"};
    QTest::newRow("fr") << QByteArray("fr")
                        << QStringList{"Idées de recettes d'automne", "Site du café", "Préfère les réponses courtes.",
                                       "Revue de presse"};
    // A language without a weight counts as q=1, so pt-BR wins over English at 0.5 and the
    // Portuguese texts are expected.
    QTest::newRow("pt, with weights") << QByteArray("pt-BR, en;q=0.5")
                                      << QStringList{"Ideias de receitas de outono", "Site do café",
                                                     "Prefere respostas curtas.", "Clipping de imprensa"};
    // The content is seeded in German below, so this row shows that an unsupported language falls
    // back to English and not to the language of the seeding.
    QTest::newRow("unknown: English") << QByteArray("ja")
                                      << QStringList{"Autumn recipe ideas", "Café website", "Prefers short answers.",
                                                     "Press review"};
  }
  void sampleContentFollowsEachRequest() {
    QFETCH(QByteArray, language);
    QFETCH(QStringList, texts);
    DemoLanguageFixture f;
    // This client's requests come first, so the samples are seeded in German whatever the row's
    // language is.
    DemoClient first(f.svc, "de");
    first.signInAsDemo();
    // One conversation and one memory are changed before anyone reads in another language. From
    // then on both texts belong to the person and must survive each rewording.
    QCOMPARE(first.send("PATCH", "/api/conversations/c_3", {{"title", "Meine Wiederholung"}}).status, 200);
    QCOMPARE(first.send("PATCH", "/api/memories/mem_2", {{"content", "Führt zwei Cafés."}}).status, 200);
    DemoClient later(f.svc, language);
    later.token = first.token;
    // Pass 0 reads content last worded in German; the German request at the end of the loop comes
    // between the passes, so pass 1 covers the way back. In the "de" row no step changes the
    // language.
    for (int pass = 0; pass < 2; ++pass) {  // and back again, from a language to itself
      // The four bodies are searched as one raw text. This needs the service to send letters such
      // as ü as plain UTF-8, since an escaped form would not match.
      const QString answers = QString::fromUtf8(later.send("GET", "/api/conversations").body) +
                              QString::fromUtf8(later.send("GET", "/api/projects").body) +
                              QString::fromUtf8(later.send("GET", "/api/memories").body) +
                              QString::fromUtf8(later.send("GET", "/api/automations").body);
      for (const QString& text : texts) QVERIFY2(answers.contains(text), qPrintable(text));
      QVERIFY(answers.contains(QStringLiteral("Meine Wiederholung")));
      QVERIFY(answers.contains(QStringLiteral("Führt zwei Cafés.")));
      (void)first.get("/api/conversations");
    }
    // Fetching a single conversation must word its title as the list does; the first text of a row
    // is that of c_1.
    QCOMPARE(later.get("/api/conversations/c_1")["conversation"].value("title", ""), texts.first().toStdString());
  }
};

QTEST_GUILESS_MAIN(TestDemoLanguages)
#include "tst_demo_languages.moc"
