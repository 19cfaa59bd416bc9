// The conversation, message, project, memory and publishing operations: what
// each sends and how it reads the answer, scripted on the fake service.
#include <QTest>

#include "api/abort_trigger.h"
#include "api/conversation_api.h"
#include "api/memory_api.h"
#include "api/project_api.h"
#include "api/publication_api.h"
#include "fake_service.h"
#include "support/api_test_support.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;

namespace {

// One line per record, with the fields the operations fill.
QString opt(const std::optional<QString>& text) { return text.value_or(QStringLiteral("-")); }
// The starred field stays empty when the flag is off, which gives the double bar in "c2|Nouvelle
// conversation||-". The snippet is a fifth field that appears only when the answer carried one, so
// a plain listing and a search result differ in length.
QString describe(const Conversation& c) {
  QString out = c.id() + u'|' + c.title() + u'|' + (c.starred() ? "starred" : "") + u'|' + opt(c.projectId());
  if (c.snippet()) out += u'|' + *c.snippet();
  return out;
}
QString describe(const Attachment& a) { return a.id() + u'|' + a.name() + u'|' + keyOf(a.kind()); }
QString describe(const Memory& m) { return m.id() + u'|' + m.content(); }
// A message whose answer has no role prints as "assistant", as m2 does in the conversation case.
QString describe(const ChatMessage& m) { return m.id() + u' ' + m.role() + u' ' + m.content(); }
// Seven fields, with the two flags left empty when they are off. The sample project says nothing
// about ownership and still prints "owned", so a missing value reads as owned.
QString describe(const Project& p) {
  return QStringList{p.id(),
                     p.name(),
                     p.description(),
                     p.instructions(),
                     QString::number(p.fileTotal()),
                     p.sharedWithOrganization() ? "shared" : "",
                     p.owned() ? "owned" : ""}
      .join(u'|');
}
// A missing message id or version prints as "-", so an absent version can't be mistaken for
// version 0.
QString describe(const Publication& p) {
  return QStringList{p.slug(), p.url(), p.subdomain(), opt(p.messageId()),
                     p.version() ? QString::number(*p.version()) : "-"}
      .join(u'|');
}
// A plain Publication could convert to this optional too, but the overload above matches it
// exactly and wins.
QString describe(const std::optional<Publication>& p) { return p ? describe(*p) : QStringLiteral("-"); }
QString describe(const SiteInfo& s) {
  return s.hostingPartner() ? s.hostingPartner()->name() + u'|' + s.hostingPartner()->url() : QStringLiteral("-");
}
// The name is printed because the answer may omit it: the first name check gets no name back and
// shows the one that was asked for. A blank suggestion prints as "-", like a missing one.
QString describe(const SiteNameCheck& c) {
  return QStringList{c.name(), c.available() ? "taken? yes" : "taken? no", opt(c.reason()), opt(c.suggestion())}.join(
      u'|');
}
// Overloads for the element types have to be declared above this template. The later lookup by
// argument type searches the namespaces of the element types, not this unnamed one, so an overload
// added further down would not be found.
template <class T>
QString describe(const QList<T>& list) {
  QStringList out;
  for (const T& item : list) out << describe(item);
  return out.join(QStringLiteral(" ; "));
}
// Keeps a missing list apart from an empty one: a project answered without lists ends in "- / -",
// while an empty list prints as an empty string.
template <class T>
QString describe(const std::optional<QList<T>>& list) {
  return list ? describe(*list) : QStringLiteral("-");
}
// The message list is not optional here, so a conversation without messages leaves nothing between
// the two slashes: "c1|Nouvelle conversation||- /  / -".
QString describe(const ConversationDetail& d) {
  return describe(d.conversation()) + " / " + describe(d.messages()) + " / " + describe(d.publication());
}
QString describe(const ProjectDetail& d) {
  return describe(d.project()) + " / " + describe(d.files()) + " / " + describe(d.conversations());
}

// One client shared by the four API objects, made afresh for each test row so that no token or
// callback carries over.
struct Apis {
  explicit Apis(const QString& base)
      : client(test::clientFor(base)),
        conversations(*client),
        projects(*client),
        memories(*client),
        publications(*client) {
    // The token is set for every case, so a request without an Authorization header shows that the
    // operation left it out on purpose and not that there was none to send.
    client->setToken(QStringLiteral("tok"));
  }
  // Has to stay the first member: members are initialized in the order of declaration, and the API
  // objects below are constructed from *client. They are also destroyed before it.
  std::unique_ptr<test::TestClient> client;
  ConversationApi conversations;
  ProjectApi projects;
  MemoryApi memories;
  PublicationApi publications;
};

using Op = std::function<QCoro::Task<QString>(Apis&)>;

// Runs an operation and describes what came back.
template <class Call>
Op op(Call call) {
  // The coroutine reaches the captured call through the lambda object, which lives inside the Op.
  // The Op therefore has to outlive the task it returned; both tests keep theirs in a local
  // variable until finish() is through.
  return [call](Apis& apis) -> QCoro::Task<QString> {
    // The call inside decltype is not evaluated, so asking for its type sends no request.
    // Operations without a value need a branch of their own because there is nothing to hand to
    // describe(); "done" then shows that the coroutine reached its end.
    if constexpr (std::is_void_v<typename decltype(call(apis))::value_type>) {
      co_await call(apis);
      co_return QStringLiteral("done");
    } else {
      // Picks the describe() overload from the operation's result type. As the call depends on a
      // template parameter, the overloads have to stand above op(). An exception from the
      // operation passes through here and reaches the test as outcome.error.
      co_return describe(co_await call(apis));
    }
  };
}

// Marks a case whose body is not compared. Only the start of its Content-Type is checked, so the
// name and content of the uploaded file are not covered by it.
constexpr const char* kMultipart = "<multipart>";

// Filled by position in cases(), so a new field belongs at the end with a default value, as
// withToken has; otherwise each entry has to be changed.
struct Case {
  const char* name;
  Op run;
  const char* method;
  const char* target;  // the encoded path and query that reach the service
  // Compared as text and not as parsed JSON, so the order of the keys counts as well as their
  // values.
  const char* body;    // compact JSON text; "" for no body
  Json answer;         // null: 204 without a body
  const char* result;
  // False only for the site operation, which must go out without the token although the client has
  // one.
  bool withToken = true;
};

// The sample records fill the fields describe() prints, and their values are written out again in
// the expected results: this one reads "c1|Soupe|starred|p1". A change here has to be made in
// those strings too.
const Json kConversation = {{"id", "c1"}, {"title", "Soupe"}, {"starred", true}, {"project_id", "p1"}};
const Json kPublication = {{"slug", "s1"},
                           {"url", "https://soupe.example.org/"},
                           {"subdomain", "soupe"},
                           {"message_id", "m2"},
                           {"version", 2}};
// Has no ownership field on purpose: the expected "owned" at the end of the project results comes
// from the default. The accent in the name also checks that UTF-8 survives the way from the answer
// to the result.
const Json kProject = {{"id", "p1"},           {"name", "Café"},   {"description", "Vitrine"},
                       {"instructions", "Tu"}, {"files_count", 3}, {"shared_with_organization", true}};
const Json kMemory = {{"id", "mem1"}, {"content", "Aime le thé"}};

// The arguments are chosen to show the encoding. In a path a blank becomes %20 and a slash %2F, so
// the id "a/b" stays one segment, "a%2Fb". In a query a blank becomes "+", and a real plus becomes
// %2B so that the two stay apart: "a+b&c=d/é" is sent as "a%2Bb%26c%3Dd%2F%C3%A9".
std::vector<Case> cases() {
  using O = std::optional<QString>;
  // The answers vary in shape while the results stay the same: a record or list may come under
  // "data", under its own name or bare. Others leave something out. A missing title reads
  // "Nouvelle conversation", a project id the answer omits is taken from the request, a null
  // publication gives way to the one inside the conversation, messages that are no list count as
  // none, and a file without an id is skipped.
  return {
      // Conversations
      {"conversations",
       op([](Apis& a) { return a.conversations.conversations(); }),
       "GET",
       "/api/conversations",
       "",
       {{"data", {kConversation, {{"id", "c2"}}}}},
       "c1|Soupe|starred|p1 ; c2|Nouvelle conversation||-"},
      {"conversations, bare list", op([](Apis& a) { return a.conversations.conversations(); }), "GET",
       "/api/conversations", "", Json::array({kConversation}), "c1|Soupe|starred|p1"},
      {"conversations, named key",
       op([](Apis& a) { return a.conversations.conversations(); }),
       "GET",
       "/api/conversations",
       "",
       {{"conversations", {kConversation}}},
       "c1|Soupe|starred|p1"},
      {"conversations of a project with a blank",
       op([](Apis& a) { return a.conversations.conversations(O("a b")); }),
       "GET",
       "/api/conversations?project=a+b",
       "",
       {{"data", Json::array()}},
       ""},
      {"conversations of a project with reserved characters",
       op([](Apis& a) { return a.conversations.conversations(O("a+b&c=d/é")); }),
       "GET",
       "/api/conversations?project=a%2Bb%26c%3Dd%2F%C3%A9",
       "",
       {{"data", Json::array()}},
       ""},
      {"searchConversations",
       op([](Apis& a) { return a.conversations.searchConversations("café au lait"); }),
       "GET",
       "/api/conversations?q=caf%C3%A9+au+lait",
       "",
       {{"data", {{{"id", "c3"}, {"title", "Lait"}, {"snippet", "un café au lait"}}}}},
       "c3|Lait||-|un café au lait"},
      {"conversation",
       op([](Apis& a) { return a.conversations.conversation("a/b"); }),
       "GET",
       "/api/conversations/a%2Fb",
       "",
       {{"conversation", kConversation},
        {"messages",
         {{{"id", "m1"}, {"role", "user"}, {"content", "Une soupe ?"}}, {{"id", "m2"}, {"content", "Oui"}}}},
        {"publication", kPublication}},
       "c1|Soupe|starred|p1 / m1 user Une soupe ? ; m2 assistant Oui / s1|https://soupe.example.org/|soupe|m2|2"},
      {"conversation, publication inside the conversation",
       op([](Apis& a) { return a.conversations.conversation("c1"); }),
       "GET",
       "/api/conversations/c1",
       "",
       {{"conversation", {{"id", "c1"}, {"publication", kPublication}}}, {"publication", nullptr}},
       "c1|Nouvelle conversation||- /  / s1|https://soupe.example.org/|soupe|m2|2"},
      {"conversation without messages or publication",
       op([](Apis& a) { return a.conversations.conversation("c1"); }),
       "GET",
       "/api/conversations/c1",
       "",
       {{"conversation", {{"id", "c1"}}}, {"messages", "none"}},
       "c1|Nouvelle conversation||- /  / -"},
      {"createConversation",
       op([](Apis& a) { return a.conversations.createConversation(); }),
       "POST",
       "/api/conversations",
       "{}",
       {{"conversation", {{"id", "c9"}}}},
       "c9|Nouvelle conversation||-"},
      {"createConversation in a project the answer omits",
       op([](Apis& a) { return a.conversations.createConversation(O("p 1")); }),
       "POST",
       "/api/conversations",
       R"({"project_id":"p 1"})",
       {{"conversation", {{"id", "c9"}}}},
       "c9|Nouvelle conversation||p 1"},
      {"renameConversation",
       op([](Apis& a) { return a.conversations.renameConversation("c1", "Soupe"); }),
       "PATCH",
       "/api/conversations/c1",
       R"({"title":"Soupe"})",
       {{"conversation", kConversation}},
       "c1|Soupe|starred|p1"},
      {"setStarred",
       op([](Apis& a) { return a.conversations.setStarred("c 1", false); }),
       "PATCH",
       "/api/conversations/c%201",
       R"({"starred":false})",
       {{"conversation", {{"id", "c 1"}}}},
       "c 1|Nouvelle conversation||-"},
      {"deleteConversation", op([](Apis& a) { return a.conversations.deleteConversation("c?1"); }), "DELETE",
       "/api/conversations/c%3F1", "", nullptr, "done"},
      {"deleteAllConversations", op([](Apis& a) { return a.conversations.deleteAllConversations(); }), "DELETE",
       "/api/conversations", "", nullptr, "done"},
      // Messages
      {"sendToolResult with output",
       op([](Apis& a) { return a.conversations.sendToolResult("m1", {.callId = "call1", .output = O("42")}); }),
       "POST",
       "/api/messages/m1/tool-results",
       R"({"id":"call1","output":"42"})",
       {{"ok", true}},
       "done"},
      {"sendToolResult with neither",
       op([](Apis& a) { return a.conversations.sendToolResult("m1", {.callId = "call1"}); }), "POST",
       "/api/messages/m1/tool-results", R"({"id":"call1","output":""})", nullptr, "done"},
      {"sendToolResult with error and output", op([](Apis& a) {
         // An error wins over an output: with both set, only the error is sent. With neither, as
         // in the case above, the body still carries an output, the empty string.
         return a.conversations.sendToolResult("m1", {.callId = "call1", .error = O("boom"), .output = O("42")});
       }),
       "POST", "/api/messages/m1/tool-results", R"({"id":"call1","error":"boom"})", nullptr, "done"},
      {"setWorkspaceChangeStatus",
       op([](Apis& a) { return a.conversations.setWorkspaceChangeStatus("m/1", "ch/2", "applied"); }), "POST",
       "/api/messages/m%2F1/changes/ch%2F2", R"({"status":"applied"})", nullptr, "done"},
      {"sendFeedback with a comment",
       op([](Apis& a) { return a.conversations.sendFeedback("m1", "up", O("  Très clair \n")); }), "POST",
       "/api/messages/m1/feedback", R"({"value":"up","comment":"Très clair"})", nullptr, "done"},
      {"sendFeedback with a blank comment",
       op([](Apis& a) { return a.conversations.sendFeedback("m1", "down", O("  ")); }), "POST",
       "/api/messages/m1/feedback", R"({"value":"down"})", nullptr, "done"},
      // Projects
      {"projects",
       op([](Apis& a) { return a.projects.projects(); }),
       "GET",
       "/api/projects",
       "",
       {{"projects", {kProject}}},
       "p1|Café|Vitrine|Tu|3|shared|owned"},
      {"projects, bare list", op([](Apis& a) { return a.projects.projects(); }), "GET", "/api/projects", "",
       Json::array({kProject}), "p1|Café|Vitrine|Tu|3|shared|owned"},
      {"project",
       op([](Apis& a) { return a.projects.project("p/1"); }),
       "GET",
       "/api/projects/p%2F1",
       "",
       {{"project", kProject},
        {"files", {{{"id", "f1"}, {"name", "menu.pdf"}}, {{"name", "sans id"}}}},
        {"conversations", {kConversation}}},
       "p1|Café|Vitrine|Tu|3|shared|owned / f1|menu.pdf|pdf / c1|Soupe|starred|p1"},
      {"project without lists",
       op([](Apis& a) { return a.projects.project("p1"); }),
       "GET",
       "/api/projects/p1",
       "",
       {{"data", kProject}},
       "p1|Café|Vitrine|Tu|3|shared|owned / - / -"},
      {"createProject",
       op([](Apis& a) { return a.projects.createProject("Vitrine", "Tu", "Café"); }),
       "POST",
       "/api/projects",
       R"({"name":"Café","description":"Vitrine","instructions":"Tu"})",
       {{"project", kProject}},
       "p1|Café|Vitrine|Tu|3|shared|owned"},
      {"updateProject, every field", op([](Apis& a) {
         // The initializers follow the order in which the fields are declared, as C++ requires,
         // while the expected body has its own order, name first. Sharing is set to false here and
         // still sent: only a field that was not set is left out, as the next case shows.
         return a.projects.updateProject(
             "p1", {.description = O("D"), .instructions = O("I"), .name = O("N"), .sharedWithOrganization = false});
       }),
       "PATCH", "/api/projects/p1",
       R"({"name":"N","description":"D","instructions":"I","shared_with_organization":false})", kProject,
       "p1|Café|Vitrine|Tu|3|shared|owned"},
      {"updateProject, sharing only",
       op([](Apis& a) { return a.projects.updateProject("p1", {.sharedWithOrganization = true}); }),
       "PATCH",
       "/api/projects/p1",
       R"({"shared_with_organization":true})",
       {{"project", kProject}},
       "p1|Café|Vitrine|Tu|3|shared|owned"},
      {"deleteProject", op([](Apis& a) { return a.projects.deleteProject("p1"); }), "DELETE", "/api/projects/p1", "",
       nullptr, "done"},
      {"projectFiles",
       op([](Apis& a) { return a.projects.projectFiles("p1"); }),
       "GET",
       "/api/projects/p1/files",
       "",
       {{"files", {{{"id", "f1"}, {"filename", "notes.md"}}, {{"name", "sans id"}}}}},
       "f1|notes.md|text"},
      {"addProjectFile",
       op([](Apis& a) { return a.projects.addProjectFile("p 1", nullptr, "bonjour", "text/plain", "salut.txt"); }),
       "POST",
       "/api/projects/p%201/files",
       kMultipart,
       {{"file", {{"id", "f2"}, {"name", "salut.txt"}}}},
       "f2|salut.txt|text"},
      {"removeProjectFile", op([](Apis& a) { return a.projects.removeProjectFile("p1", "f/1"); }), "DELETE",
       "/api/projects/p1/files/f%2F1", "", nullptr, "done"},
      // Memories
      {"memories",
       op([](Apis& a) { return a.memories.memories(); }),
       "GET",
       "/api/memories",
       "",
       {{"memories", {kMemory}}},
       "mem1|Aime le thé"},
      {"createMemory",
       op([](Apis& a) { return a.memories.createMemory("Aime le thé"); }),
       "POST",
       "/api/memories",
       R"({"content":"Aime le thé"})",
       {{"memory", kMemory}},
       "mem1|Aime le thé"},
      {"updateMemory",
       op([](Apis& a) { return a.memories.updateMemory("mem 1", "Aime le thé"); }),
       "PATCH",
       "/api/memories/mem%201",
       R"({"content":"Aime le thé"})",
       {{"data", kMemory}},
       "mem1|Aime le thé"},
      {"deleteMemory", op([](Apis& a) { return a.memories.deleteMemory("mem1"); }), "DELETE", "/api/memories/mem1", "",
       nullptr, "done"},
      {"clearMemories", op([](Apis& a) { return a.memories.clearMemories(); }), "DELETE", "/api/memories", "", nullptr,
       "done"},
      // Publishing
      {"publish without a name",
       op([](Apis& a) { return a.publications.publish("m2"); }),
       "POST",
       "/api/messages/m2/publish",
       "",
       {{"publication", kPublication}},
       "s1|https://soupe.example.org/|soupe|m2|2"},
      {"publish with a name, bare answer", op([](Apis& a) { return a.publications.publish("m2", O("soupe")); }), "POST",
       "/api/messages/m2/publish", R"({"name":"soupe"})", kPublication, "s1|https://soupe.example.org/|soupe|m2|2"},
      {"site",
       op([](Apis& a) { return a.publications.site(); }),
       "GET",
       "/api/site",
       "",
       {{"brand", "Tavro"}, {"hosting_partner", {{"name", " Hôte "}, {"url", "https://host.example.org"}}}},
       "Hôte|https://host.example.org",
       false},
      {"checkSiteName",
       op([](Apis& a) { return a.publications.checkSiteName("mon café"); }),
       "GET",
       "/api/publications/name-check?name=mon+caf%C3%A9",
       "",
       {{"available", false}, {"reason", "invalid"}},
       "mon café|taken? no|invalid|-"},
      {"checkSiteName of a site being renamed",
       op([](Apis& a) { return a.publications.checkSiteName("soupe", O("s 1")); }),
       "GET",
       "/api/publications/name-check?name=soupe&slug=s+1",
       "",
       {{"name", "soupe"}, {"available", true}, {"suggestion", " "}},
       "soupe|taken? yes|-|-"},
      {"renamePublication",
       op([](Apis& a) { return a.publications.renamePublication("s/1", "soupe"); }),
       "PATCH",
       "/api/publications/s%2F1",
       R"({"name":"soupe"})",
       {{"publication", kPublication}},
       "s1|https://soupe.example.org/|soupe|m2|2"},
      {"unpublish", op([](Apis& a) { return a.publications.unpublish("s1"); }), "DELETE", "/api/publications/s1", "",
       nullptr, "done"},
  };
}

}  // namespace

// Two table-driven tests, each row with its own service and client. The first checks the request
// an operation sends and the value it reads from a good answer; the second checks the error and
// the number of sign-outs after a bad one.
class TestServiceOperations : public QObject {
  Q_OBJECT

 private slots:
  void operations_data() {
    QTest::addColumn<int>("index");
    const std::vector<Case> all = cases();
    // A row carries only the position of its case, since a Case is no type the test table knows.
    // operations() builds the list again and looks the case up, so cases() has to return the same
    // order on each call.
    for (size_t i = 0; i < all.size(); ++i) QTest::newRow(all[i].name) << int(i);
  }

  void operations() {
    QFETCH(int, index);
    // A copy, because the vector is a temporary that is gone after this line, and the coroutine
    // started below still needs the Op inside the case.
    const Case c = cases()[size_t(index)];
    FakeService svc;
    QVERIFY(svc.start());
    // Answers any method and path, so an operation that calls the wrong address still gets its
    // answer and fails below with a readable comparison of the two targets.
    svc.on("*", ".*", c.answer.is_null() ? Response::noContent() : Response::json(c.answer));
    Apis apis(QString::fromStdString(svc.baseUrlString()));

    const test::Outcome<QString> outcome = finish(c.run(apis));
    // Has to come before the result is read at the end, as there is a value only when the
    // operation did not fail.
    QVERIFY2(!outcome.error, outcome.error ? qPrintable(outcome.error->code().value_or(QString())) : "");
    // Exactly one request: a repeat or an extra call fails the case. It also ensures that front()
    // below has an element.
    QCOMPARE(svc.requestCount(), size_t(1));
    const Request r = svc.requests().front();
    QCOMPARE(QString::fromStdString(r.method), QString(c.method));
    // The target is compared as it arrived, still encoded, so a wrongly escaped id shows up here.
    QCOMPARE(QString::fromStdString(r.target), QString(c.target));
    QCOMPARE(r.hasHeader("Authorization"), c.withToken);
    if (QString(c.body) == kMultipart) {
      // The search is pinned to position 0, so this tests the prefix only; the boundary that
      // follows may be anything.
      QVERIFY(r.header("Content-Type").rfind("multipart/form-data; boundary=", 0) == 0);
    } else if (*c.body) {
      QCOMPARE(QString::fromStdString(r.body), QString(c.body));
      QCOMPARE(r.header("Content-Type"), std::string("application/json; charset=utf-8"));
    } else {
      // No body also means no Content-Type, even for a POST: publishing without a name sends
      // neither, while creating a conversation without a project sends "{}" and takes the branch
      // above.
      QVERIFY(r.body.empty());
      QVERIFY(!r.hasHeader("Content-Type"));
    }
    QCOMPARE(*outcome.value, QString(c.result));
  }

  // The status column is what the service sends, expectedStatus what the exception reports. They
  // differ when the answer arrives well but can't be used: a publication without a slug sent with
  // 201 is reported as 200 with "invalid_response", and so is an empty 204.
  void failures_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<QString>("expectedCode");
    QTest::addColumn<int>("signOuts");
    // index: 0 publish, 1 renamePublication, 2 deleteConversation, 3 site, 4 conversations, 5 sendToolResult
    QTest::newRow("publish: no slug") << 0 << 201 << R"({"publication":{"url":"https://a.example.org"}})" << 200
                                      << "invalid_response" << 0;
    QTest::newRow("publish: empty answer") << 0 << 204 << "" << 200 << "invalid_response" << 0;
    QTest::newRow("renamePublication: no address")
        << 1 << 200 << R"({"publication":{"slug":"s1"}})" << 200 << "invalid_response" << 0;
    // An error the service describes itself keeps its status and its code, so a caller can tell a
    // taken name from other failures.
    QTest::newRow("renamePublication: name taken")
        << 1 << 409 << R"({"code":"name_taken","message":"Taken"})" << 409 << "name_taken" << 0;
    QTest::newRow("deleteConversation: unknown") << 2 << 404 << R"({"code":"not_found"})" << 404 << "not_found" << 0;
    // The request carries no token, and its 401 must leave the sign-out callback alone.
    QTest::newRow("site: 401 never signs out")
        << 3 << 401 << R"({"code":"unauthenticated"})" << 401 << "unauthenticated" << 0;
    QTest::newRow("conversations: 401 signs out")
        << 4 << 401 << R"({"code":"unauthenticated"})" << 401 << "unauthenticated" << 1;
    // An operation that returns no value has to report a 401 just as one with a value does.
    QTest::newRow("sendToolResult: 401 signs out")
        << 5 << 401 << R"({"code":"unauthenticated"})" << 401 << "unauthenticated" << 1;
  }

  void failures() {
    QFETCH(int, index);
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(int, expectedStatus);
    QFETCH(QString, expectedCode);
    QFETCH(int, signOuts);
    FakeService svc;
    QVERIFY(svc.start());
    // Sent as raw text and not as a Json value, so that a row can also give an empty body.
    svc.on("*", ".*", Response::text(answer.toStdString(), "application/json", status));
    Apis apis(QString::fromStdString(svc.baseUrlString()));
    int calls = 0;
    // Counts the calls instead of setting a flag, so that a second sign-out for the same 401 would
    // fail the row.
    apis.client->setOnUnauthorized([&calls] { ++calls; });

    // The order is the meaning of the index column, so a new operation goes at the end. The vector
    // also keeps the Ops alive while finish() runs the chosen one.
    const std::vector<Op> ops = {
        op([](Apis& a) { return a.publications.publish("m1"); }),
        op([](Apis& a) { return a.publications.renamePublication("s1", "soupe"); }),
        op([](Apis& a) { return a.conversations.deleteConversation("c1"); }),
        op([](Apis& a) { return a.publications.site(); }),
        op([](Apis& a) { return a.conversations.conversations(); }),
        op([](Apis& a) { return a.conversations.sendToolResult("m1", {.callId = "x"}); }),
    };
    const test::Outcome<QString> outcome = finish(ops[size_t(index)](apis));
    // Stops the row here if the operation succeeded, since the lines below read the error without
    // asking again.
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->statusCode(), expectedStatus);
    // An error without a code compares as an empty string, so it fails against the expected one
    // and not on access.
    QCOMPARE(outcome.error->code().value_or(QString()), expectedCode);
    QCOMPARE(calls, signOuts);
  }
};

// Creates a QCoreApplication without a GUI, enough for the event loop the requests need. The moc
// file is included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestServiceOperations)
#include "tst_service_operations.moc"
