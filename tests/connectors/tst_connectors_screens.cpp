// The connectors page and the connector action cards from the real QML files,
// over a session and chat state against the fake service: the add limit, the
// add dialog's checks, a cancelled sign-in of a new server, the guest notice,
// the cards' decisions, edits and outcomes. With TAVRO_SCREENSHOT_DIR set
// (under Xvfb), pictures in the theme of TAVRO_SCREENSHOT_THEME, English and Arabic.

#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include "connectors/connector_action_cards_controller.h"
#include "connectors/connector_auth.h"
#include "connectors/connectors_section_controller.h"
#include "demo/connectors.h"
#include "settings/settings_screen.h"
#include "support/screen_test.h"
#include "support/test_browser.h"
#include "util/clock.h"
#include "util/shown_names.h"

using namespace tavro;
using namespace tavro::test;

namespace {

// Builds one action in the shape the service stores. The connector follows from the kind:
// rfind("gmail", 0) == 0 is a prefix test, so "gmail_draft" gives "gmail", while "github_issue"
// and also "mcp_call" give "github".
Json action(const std::string& id, const std::string& kind, const std::string& status, Json input,
            Json extra = Json::object()) {
  Json a = {{"id", id}, {"connector", kind.rfind("gmail", 0) == 0 ? "gmail" : "github"}, {"kind", kind},
            {"account", "demo@tavro.app"}, {"status", status}, {"input", std::move(input)}};
  // Copied in after the base fields, so a key present in both takes the value from extra. This is
  // how a test adds "editable", "result", "display" or "expires_at".
  for (auto it = extra.begin(); it != extra.end(); ++it) a[it.key()] = it.value();
  return a;
}

// Wraps the actions in a finished assistant message. Its id is part of the paths the tests count
// and read, such as /api/messages/m-42/connector-actions/a1, so a new id has to be changed there
// too.
ChatMessage reply(Json actions) {
  return ChatMessage::fromJson({{"id", "m-42"}, {"role", "assistant"}, {"status", "done"},
                                {"content", "Here is the draft."}, {"connector_actions", std::move(actions)}});
}

// declineSendsNoEdits() repeats this subject as the old value of its edit, so the two have to stay
// in step.
Json draftInput() {
  return {{"to", "lea@example.com"}, {"subject", "Friday's review"}, {"body", "Hello Léa,\nSee you on Friday."}};
}

}  // namespace

// Tests that need a service make their own SettingsScreen, with its own fake service and chat, so
// what they script ends with them. The language and the SnackHost singleton are shared by the
// tests, which is why init() sets them back.
class TestConnectorsScreens : public ScreenTest {
  Q_OBJECT

 public:
  TestConnectorsScreens() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private:
  // Edits the fake service's connector state in place, under the service's lock for the whole of
  // the callback. Call it before the step whose answer should show the change: before push() for
  // what the page loads, before decide() for how a card's decision is answered.
  template <class F>
  void script(SettingsScreen& s, F change) {
    std::lock_guard lock(s.svc.state().lock());
    change(s.svc.state().slot<fake::ConnectorsDemo>());
  }
  // Walks the whole request log and overwrites the result at each match, so the latest POST to
  // exactly this path wins. With no match the Json stays in its default state; callers first wait
  // for a sign that the request went out.
  static Json lastBody(SettingsScreen& s, const std::string& path) {
    Json body;
    for (const fake::Request& r : s.svc.requests())
      if (r.method == "POST" && r.path == path) body = r.json();
    return body;
  }
  ConnectorsSectionController* page(SettingsScreen& s) {
    ConnectorsSectionController* found = nullptr;
    // On failure QTRY_VERIFY leaves the enclosing function with a plain return, which does not
    // compile in one that returns a pointer. The lambda gives it a void function to leave; after a
    // timeout the test is marked as failed and page() returns null.
    [&] { QTRY_VERIFY((found = s.window->findChild<ConnectorsSectionController*>()) != nullptr); }();
    return found;
  }
  // Sets the text property instead of sending keys: the field needs no focus and its former text
  // is replaced whole.
  static void type(SettingsScreen& s, const char* name, const QString& text) {
    s.any(QString::fromLatin1(name))->setProperty("text", text);
  }

 private slots:
  // Qt Test runs this before each test function and each data row. cardsInAReply() can stop while
  // Arabic is selected, and a notice still shown from an earlier test would upset the checks that
  // snack() is empty.
  void init() {
    app_->locale.select(QStringLiteral("en"));
    SnackHost::instance()->hide();
  }

  void guestSeesTheNotice() {
    SettingsScreen s(1100, 800, Who::guest);
    QVERIFY(s.push(QStringLiteral("connectors")));
    QTRY_VERIFY(s.visible(QStringLiteral("connecteurs-invite")));
    // The absence of a request cannot be polled for, so the event loop runs a little longer to let
    // an unwanted one reach the service before the count.
    QTest::qWait(50);
    QCOMPARE(s.requests("GET", "/api/connectors"), size_t(0));
  }

  void fullBlockDisablesAdd() {
    SettingsScreen s(1100, 800);
    // One server against a limit of one: the block is exactly full. This is set before the page is
    // pushed, so that its first load already finds it.
    script(s, [](fake::ConnectorsDemo& d) {
      d.mcpLimit = 1;
      d.servers = Json::array({{{"id", "mcp-9"}, {"name", "Docs"}, {"url", "https://docs.example/mcp"},
                                {"status", "active"}, {"tools", Json::array({{{"name", "search"}}})}}});
    });
    QVERIFY(s.push(QStringLiteral("connectors")));
    QTRY_VERIFY(s.visible(QStringLiteral("mcp-mcp-9")));
    // The full block keeps its Add button and disables it, so the item is looked up and asked for
    // its state.
    QVERIFY(!s.any(QStringLiteral("mcp-ajouter"))->isEnabled());
    QCOMPARE(s.any(QStringLiteral("mcp-limite"))->property("text").toString(), l10n().connectorsMcpLimit(1, 1));
    QVERIFY(s.visible(QStringLiteral("connecteur-depots-github")));
    // Searched inside the GitHub tile, so that an arrow of the same name elsewhere on the page
    // cannot satisfy the check.
    QQuickItem* arrow = findItem(s.any(QStringLiteral("connecteur-depots-github")), QStringLiteral("fleche-lien"));
    QVERIFY(arrow && arrow->isVisible());
    // Each service's own glyph on its tile.
    QCOMPARE(s.any(QStringLiteral("connecteur-gmail"))->property("icon").toString(), QStringLiteral("mail"));
    // The scripted server lists a single tool, "search", hence the text for a count of 1.
    QCOMPARE(s.any(QStringLiteral("mcp-statut-mcp-9"))->property("text").toString(), l10n().connectorsMcpTools(1));
  }

  void addDialogChecksAndCancelledSignInLeavesPending() {
    SettingsScreen s(1100, 900);
    TestBrowser browser;
    // An idle browser counts the page as opened but brings no answer back, so the sign-in stays
    // waiting until cancelWaits() ends it.
    browser.idle = true;
    QVERIFY(s.push(QStringLiteral("connectors")));
    QTRY_VERIFY(s.visible(QStringLiteral("connecteur-gmail")));
    QVERIFY(s.press(QStringLiteral("mcp-ajouter")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("dialogue-ajout-mcp")));
    // An http address with the name left empty: one press has to show both errors and keep the
    // dialog open. The address is refused for its scheme, with the same text as a required
    // address.
    type(s, "mcp-adresse", QStringLiteral("http://tools.example/mcp"));
    QVERIFY(s.press(QStringLiteral("mcp-ajouter-valider")));
    QCOMPARE(s.any(QStringLiteral("mcp-adresse-erreur"))->property("text").toString(), l10n().connectorsMcpUrlRequired());
    QCOMPARE(s.any(QStringLiteral("mcp-nom-erreur"))->property("text").toString(), l10n().connectorsMcpNameRequired());
    QVERIFY(s.popupOpen(QStringLiteral("dialogue-ajout-mcp")));
    type(s, "mcp-nom", QStringLiteral("Team tools"));
    // The spaces around the address have to be gone in the request body read below.
    type(s, "mcp-adresse", QStringLiteral("  https://tools.example/mcp  "));
    s.shoot(app_->locale, QStringLiteral("connectors-add-dialog"));
    QVERIFY(s.press(QStringLiteral("mcp-ajouter-valider")));
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("dialogue-ajout-mcp")));
    QTRY_COMPARE(browser.opened(), 1);
    // The dialog is closed and the sign-in still waits, so the page is busy under the key of a new
    // server, which has no row of its own yet.
    QCOMPARE(page(s)->busyKey(), QStringLiteral("mcp-new"));
    // Read without a further wait: the test relies on the POST having gone out before the browser
    // opens.
    QCOMPARE(QString::fromStdString(lastBody(s, "/api/connectors/mcp")["url"].get<std::string>()),
             QStringLiteral("https://tools.example/mcp"));
    // The person comes back without finishing.
    PlatformConnectorAuth::cancelWaits();
    // The server was added before the sign-in began, so cancelling leaves it in the list as mcp-1,
    // pending and with its authorize button.
    QTRY_VERIFY(s.visible(QStringLiteral("mcp-autoriser-mcp-1")));
    QCOMPARE(s.any(QStringLiteral("mcp-statut-mcp-1"))->property("text").toString(), l10n().connectorsMcpPending());
    QCOMPARE(page(s)->busyKey(), QString());
    // Coming back without finishing is no failure: the busy key is cleared and no message appears.
    QCOMPARE(s.snack(), QString());
    s.shoot(app_->locale, QStringLiteral("connectors-page"));
  }

  // The focused Add turns busy (disabled) while the person signs in to the
  // server: the keys stay with the settings window, so Escape still closes it.
  void escapeClosesTheWindowWhileAddIsBusy() {
    SettingsScreen s(1100, 900);
    TestBrowser browser;
    browser.idle = true;
    QVERIFY(s.push(QStringLiteral("connectors")));
    QTRY_VERIFY(s.visible(QStringLiteral("connecteur-gmail")));
    QQuickItem* add = s.any(QStringLiteral("mcp-ajouter"));
    // Opened from the keyboard, so that Add holds the focus before the dialog and is the natural
    // place for it to return to. That is the case in which disabling the button could leave the
    // keys without a receiver.
    add->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(add->hasActiveFocus());
    QTest::keyClick(s.window.get(), Qt::Key_Space);
    QTRY_VERIFY(s.popupOpen(QStringLiteral("dialogue-ajout-mcp")));
    type(s, "mcp-nom", QStringLiteral("Team tools"));
    type(s, "mcp-adresse", QStringLiteral("https://tools.example/mcp"));
    QVERIFY(s.press(QStringLiteral("mcp-ajouter-valider")));
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("dialogue-ajout-mcp")));
    QTRY_COMPARE(browser.opened(), 1);
    // The focus is checked after the button is really disabled; earlier it could still rest on Add
    // and prove nothing.
    QTRY_VERIFY(!add->isEnabled());
    // The focus may be on the settings item itself or on anything inside it. The null test comes
    // first because the window can be without a focused item for a moment, and the wait then polls
    // again.
    QTRY_VERIFY(s.window->activeFocusItem() &&
                (s.window->activeFocusItem() == s.settings || s.settings->isAncestorOf(s.window->activeFocusItem())));
    // Sent to the window, which passes the key to the focused item, so this works only if the
    // focus stayed within the settings.
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!s.open());
    // Ends the sign-in still waiting on the idle browser before the browser and the screen go out
    // of scope.
    PlatformConnectorAuth::cancelWaits();
  }

  // Drives the cards' controller without any QML: edits are kept on the card, a refusal leaves
  // them out of its body, and a later confirmation still sends them.
  void declineSendsNoEdits() {
    SettingsScreen s(900, 700);
    ConnectorActionCardsController c;
    c.setApi(&s.chat->api());
    c.setReplies(s.chat->replies());
    // The three names under "editable" are what editFields() turns into three fields.
    c.setMessage(reply(Json::array({action("a1", "gmail_draft", "pending", draftInput(),
                                            {{"editable", Json::array({"to", "subject", "body"})}})})));
    const QVariantList fields = c.editFields(QStringLiteral("a1"));
    QCOMPARE(fields.size(), 3);
    // Old values come first and new ones second. Only the subject differs from the proposal, so it
    // is the one field expected in the confirmation.
    c.applyEdits(QStringLiteral("a1"), {{QStringLiteral("subject"), QStringLiteral("Friday's review")}},
                 {{QStringLiteral("subject"), QStringLiteral("Review moved")}});
    // Row 1 is the subject, in the order to, subject, body. The card shows the edited value before
    // anything has been sent.
    QCOMPARE(c.cards()->index(0).data(ConnectorActionCardListModel::FieldsRole).toList().at(1).toMap().value(QStringLiteral("value")).toString(),
             QStringLiteral("Review moved"));
    c.decide(QStringLiteral("a1"), false);
    QTRY_COMPARE(s.requests("POST", "/api/messages/m-42/connector-actions/a1"), size_t(1));
    // The whole compact text is compared, so an "edits" key or any other addition to the body
    // would fail here.
    QCOMPARE(QString::fromStdString(lastBody(s, "/api/messages/m-42/connector-actions/a1").dump()),
             QStringLiteral(R"({"decision":"reject"})"));
    // Confirming sends the edits, the unchanged fields left out.
    QTRY_VERIFY(!c.cards()->index(0).data(ConnectorActionCardListModel::BusyRole).toBool());
    // The message was handed over with setMessage() and nothing in this test replaces it, so its
    // action is still pending and can be decided again. The wait above matters because the first
    // decision has to be over before the second.
    c.decide(QStringLiteral("a1"), true);
    QTRY_COMPARE(s.requests("POST", "/api/messages/m-42/connector-actions/a1"), size_t(2));
    QCOMPARE(QString::fromStdString(lastBody(s, "/api/messages/m-42/connector-actions/a1").dump()),
             QStringLiteral(R"({"decision":"confirm","edits":{"subject":"Review moved"}})"));
  }

  void includeTestsChoiceIsSent() {
    SettingsScreen s(900, 700);
    ConnectorActionCardsController c;
    c.setApi(&s.chat->api());
    c.setReplies(s.chat->replies());
    c.setMessage(reply(Json::array({action("p1", "github_pull_request", "pending",
                                            {{"repo", "octo/site"}, {"title", "Menu"}, {"body", "Adds a menu."},
                                             {"tests_section", "## Tests\n3 passed"}, {"include_tests", true}})})));
    // The proposal holds include_tests as true, so false is a change. It travels under "edits"
    // like an edited field, although this action lists nothing as editable and applyEdits() is not
    // called.
    c.setIncludeTests(QStringLiteral("p1"), false);
    c.decide(QStringLiteral("p1"), true);
    QTRY_COMPARE(s.requests("POST", "/api/messages/m-42/connector-actions/p1"), size_t(1));
    QCOMPARE(QString::fromStdString(lastBody(s, "/api/messages/m-42/connector-actions/p1").dump()),
             QStringLiteral(R"({"decision":"confirm","edits":{"include_tests":false}})"));
  }

  // The service answers that the proposal expired: no message, and the card
  // turns to "Suggestion expired" without buttons once the chat state has it.
  void expiredAnswerTurnsTheCard() {
    SettingsScreen s(900, 700);
    // Has the service treat a1 as expired, while the message that the card is built from still
    // says pending.
    script(s, [](fake::ConnectorsDemo& d) { d.expiredActions.insert("a1"); });
    const ChatMessage message = reply(Json::array({action("a1", "gmail_draft", "pending", draftInput())}));
    // The chat state holds the message as it holds any: from its conversation, opened.
    (void)finish(s.chat->conversations()->loadConversations());
    {
      // Written straight into the fake service's store. The block ends before openConversation(),
      // so the lock is not held while the service has to answer.
      std::lock_guard lock(s.svc.state().lock());
      // A reference, so the additions land in the store itself. It takes the first account, so one
      // has to exist by now.
      fake::AccountContent& a = s.svc.state().slot<fake::ContentStore>().accounts.begin()->second;
      a.conversations.push_back({{"id", "c-1"}, {"title", "Draft"}, {"updated_at", "2026-12-14T10:00:00Z"},
                                 {"starred", false}, {"project_id", nullptr}, {"unread", false}});
      // The ids tie the test together: messages are filed under the conversation's id c-1, and
      // m-42 and a1 are the ones in the card's message and in expiredActions. With other ids the
      // answer would not reach the stored message.
      a.messages["c-1"] = {{{"id", "m-42"}, {"role", "assistant"}, {"status", "done"}, {"content", "Here is the draft."},
                            {"connector_actions", Json::array({action("a1", "gmail_draft", "pending", draftInput())})}}};
    }
    (void)finish(s.chat->opener()->openConversation(QStringLiteral("c-1")));
    // The lookups further down dereference this result, so the test stops here if the conversation
    // did not bring the message in.
    QVERIFY(s.chat->messageByKey(QStringLiteral("m-42")));
    // The controller is given a pointer to this row. Declared first, the row is destroyed after
    // the controller.
    MessageRow row;
    row.setMessage(message);
    ConnectorActionCardsController c;
    c.setApi(&s.chat->api());
    c.setReplies(s.chat->replies());
    c.setRow(&row);
    QVERIFY(c.cards()->index(0).data(ConnectorActionCardListModel::PendingRole).toBool());
    c.decide(QStringLiteral("a1"), true);
    // Looks the message up again at each poll. A message kept from before the decision would go on
    // showing its old status.
    const auto stored = [&] { return s.chat->messageByKey(QStringLiteral("m-42"))->connectorActions().at(0).status(); };
    QTRY_COMPARE(stored(), QStringLiteral("expired"));
    QTRY_VERIFY(!c.cards()->index(0).data(ConnectorActionCardListModel::BusyRole).toBool());
    row.setMessage(*s.chat->messageByKey(QStringLiteral("m-42")));  // as the message list does
    // Fetched again after setMessage(), since a QModelIndex is not meant to be kept across changes
    // of its model.
    const QModelIndex card = c.cards()->index(0);
    QVERIFY(!card.data(ConnectorActionCardListModel::PendingRole).toBool());
    QCOMPARE(card.data(ConnectorActionCardListModel::StatusTextRole).toString(), l10n().connectorActionExpired());
    QCOMPARE(card.data(ConnectorActionCardListModel::StatusIconRole).toString(), QStringLiteral("clock"));
    QCOMPARE(s.snack(), QString());
  }

  void outcomes_data() {
    // The card travels as JSON text and is parsed again in outcomes(). QByteArray copies the
    // characters, so the temporary string from dump() may go at the end of the statement.
    QTest::addColumn<QByteArray>("card");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("icon");
    // The stored status is pending, but the expiry date lies in the past: the card has to work out
    // for itself that the time is over.
    QTest::newRow("expired while pending")
        << QByteArray(action("e", "gmail_draft", "pending", draftInput(), {{"expires_at", "2020-01-01T00:00:00Z"}}).dump().c_str())
        << l10n().connectorActionExpired() << "clock";
    // The error code decides the text, not the kind: an issue with this code gets the branch text
    // that is worded for pull requests.
    QTest::newRow("branch exists, any kind")
        << QByteArray(action("b", "github_issue", "failed", {{"repo", "octo/site"}, {"title", "Bug"}},
                             {{"result", {{"error", "connector_branch_exists"}}}}).dump().c_str())
        << l10n().pullRequestBranchExists() << "error";
    // A call that ran and returned an error still counts as done, with the check icon. The error
    // shows through ToolErrorRole alone, which outcomes() checks for this row.
    QTest::newRow("done tool call with an error")
        << QByteArray(action("t", "mcp_call", "done", {{"tool", "search"}}, {{"result", {{"text", "boom"}, {"is_error", true}}}}).dump().c_str())
        << l10n().connectorActionDone() << "check";
    QTest::newRow("needs a new authorization")
        << QByteArray(action("r", "gmail_draft", "failed", draftInput(), {{"result", {{"error", "connector_reauth"}}}}).dump().c_str())
        << l10n().connectorActionFailedReauth() << "error";
  }
  void outcomes() {
    QFETCH(QByteArray, card);
    QFETCH(QString, status);
    QFETCH(QString, icon);
    ConnectorActionCardsController c;
    // No api, replies or row are set: the status, icon and error flag come from the message alone.
    c.setMessage(reply(Json::array({*parseJson(card.toStdString())})));
    const QModelIndex row = c.cards()->index(0);
    QVERIFY(!row.data(ConnectorActionCardListModel::PendingRole).toBool());
    QCOMPARE(row.data(ConnectorActionCardListModel::StatusTextRole).toString(), status);
    QCOMPARE(row.data(ConnectorActionCardListModel::StatusIconRole).toString(), icon);
    // Has to match the row's name in outcomes_data() letter for letter. Comparing with a
    // QByteArray compares the characters, where two plain C strings would compare addresses.
    const bool toolError = QTest::currentDataTag() == QByteArray("done tool call with an error");
    QCOMPARE(row.data(ConnectorActionCardListModel::ToolErrorRole).toBool(), toolError);
  }

  void cardsInAReply() {
    // Created first, so that it also collects the warnings given while the window is being made.
    WarningCollector warnings;
    SettingsScreen s(900, 700);
    // Three cards for three states: a1 can be edited and confirmed, a2 is done and has a link to
    // open, and a3 is stored as pending but past its expiry date.
    const ChatMessage message = reply(Json::array(
        {action("a1", "gmail_draft", "pending", draftInput(),
                {{"editable", Json::array({"to", "subject", "body"})}, {"display", {{"after_external_content", true}}}}),
         action("a2", "github_issue", "done", {{"repo", "octo/site"}, {"title", "Menu overlaps on phones"}},
                {{"result", {{"url", "https://github.com/octo/site/issues/7"}}}}),
         action("a3", "mcp_call", "pending", {{"tool", "search"}, {"arguments", {{"query", "release notes"}}}},
                {{"display", {{"server", "Team tools"}, {"destructive", true}}},
                 {"expires_at", "2020-01-01T00:00:00Z"}})}));
    // The record and chat properties are filled by name from the map given to QmlWindow, and the
    // objectName values are what tests look items up by. The row is made in QML here, around the
    // record.
    const QByteArray qml = themedWindow(640, 1150, R"(
  property var record
  property ChatController chat
  ScrollView { anchors.fill: parent; contentWidth: availableWidth
    Column { objectName: "contenu"; x: 24; y: 20; width: 592
      ConnectorActionCards {
        objectName: "cartes"
        width: parent.width
        api: window.chat.api
        replies: window.chat.replies
        row: MessageRow { message: window.record }
      }
    }
  }
)");
    {  // a QML error fails here instead of crashing the making of the window
      QQmlEngine engine;
      // Qt's resource folder for QML modules built into a program. An engine made by hand may lack
      // it, and the probe would then fail on the import instead of on a real error.
      engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
      QQmlComponent probe(&engine);
      probe.setData(qml, QUrl(QStringLiteral("qrc:/test/Window.qml")));
      QVERIFY2(!probe.isError(), qPrintable(probe.errorString()));
    }
    // The message is copied into the variant, while the chat goes in as a plain pointer that the
    // screen still owns. The screen is declared first and so outlives the window.
    QmlWindow w(qml,
                {{QStringLiteral("record"), QVariant::fromValue(message)},
                 {QStringLiteral("chat"), QVariant::fromValue(s.chat.get())}});
    QVERIFY2(w.exposed(), qPrintable(w.error));
    // Waits for the last of the three cards; the checks that follow are made without waiting.
    QTRY_VERIFY(w.item(QStringLiteral("action-connecteur-a3")));
    // Expired: no buttons.
    QVERIFY(!w.item(QStringLiteral("action-confirmer-a3"))->isVisible());
    QCOMPARE(w.item(QStringLiteral("action-statut-a3"))->property("text").toString(), l10n().connectorActionExpired());
    QVERIFY(w.item(QStringLiteral("action-confirmer-a1"))->isVisible());
    QVERIFY(w.item(QStringLiteral("action-modifier-a1"))->isVisible());
    QVERIFY(w.item(QStringLiteral("action-ouvrir-a2"))->isVisible());
    // The way out of the program carries its arrow.
    QQuickItem* arrow = findItem(w.item(QStringLiteral("action-ouvrir-a2")), QStringLiteral("fleche-lien"));
    QVERIFY(arrow && arrow->isVisible());
    QCOMPARE(arrow->property("name").toString(), QStringLiteral("arrowUpRight"));
    // The tool's name comes from the action's input and the server's from its "display" part. Both
    // are wrapped by isolatedName() in the expected title.
    QCOMPARE(w.item(QStringLiteral("action-titre-a3"))->property("text").toString(),
             l10n().connectorActionTitleMcp(isolatedName(QStringLiteral("search")), isolatedName(QStringLiteral("Team tools"))));
    // Edit opens on its first field; Escape closes the dialog and keeps the card.
    QVERIFY(clickItem(w.window->contentItem(), QStringLiteral("action-modifier-a1")));
    // A QPointer turns null if closing the dialog destroys the field, so the wait after Escape can
    // accept either a destroyed field or a hidden one.
    QPointer<QQuickItem> to;
    QTRY_VERIFY((to = w.item(QStringLiteral("modifier-to"))) && to->isVisible());
    QTRY_VERIFY(to->hasActiveFocus());
    // A width above zero shows that the body's text area has been laid out, so the dialog is
    // closed from its finished state.
    QTRY_VERIFY(w.item(QStringLiteral("modifier-body-texte")) && w.item(QStringLiteral("modifier-body-texte"))->width() > 0);
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!to || !to->isVisible());
    QVERIFY(w.item(QStringLiteral("action-confirmer-a1"))->isVisible());
    // The closed dialog follows the window's size without its fields.
    w.window->resize(480, 1150);
    // The content takes its new width some time after resize(), so each size is waited for.
    // Without the waits the two calls could merge, and the narrow layout would not be tried.
    QTRY_COMPARE(w.window->contentItem()->width(), 480.0);
    w.window->resize(640, 1150);
    QTRY_COMPARE(w.window->contentItem()->width(), 640.0);
    // Light is used when the variable is not set.
    const QString theme = qEnvironmentVariable("TAVRO_SCREENSHOT_THEME", QStringLiteral("light"));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
      const QString path = screenshotPath(QStringLiteral("connector-cards"), theme, language);
      // An empty path means that no picture is wanted. It ends the loop before the theme or the
      // language is touched.
      if (path.isEmpty()) break;
      ThemeController::instance()->setMode(theme);
      app_->locale.select(language);
      // Gives the new theme and language time to be drawn before the window is grabbed.
      QTest::qWait(300);
      QVERIFY(w.window->grabWindow().save(path));
    }
    app_->locale.select(QStringLiteral("en"));
    // The first letters are left out so that "Binding loop" and "binding loop" both match, and
    // likewise "Polish" and "polish". The check stands at the end to cover the dialog and the
    // resizing too.
    for (const QString& warning : warnings.warnings())
      QVERIFY2(!warning.contains(QStringLiteral("inding loop")) && !warning.contains(QStringLiteral("olish loop")),
               qPrintable(warning));
  }
};

TAVRO_APP_TEST_MAIN(TestConnectorsScreens)
#include "tst_connectors_screens.moc"
