// The message views offscreen over a chat state against the fake service:
// a reply's parts (sources, failed tools, the waiting indicator), the rating
// with its feedback sheet, the copy confirmation, the person's bubble and its
// menu, and sources opened through a recorded opener.

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <functional>

#include "chat/chat_testing.h"
#include "messages/message_view_controller.h"
#include "support/copied_texts.h"
#include "support/manual_clock.h"
#include "support/screen_fixture.h"
#include "theme/theme_controller.h"
#include "util/clipboard.h"
#include "util/links.h"
#include "util/snack_host.h"

using tavro::ChatMessage;
using tavro::Json;
using tavro::ToolActivity;
using tavro::ToolStatus;
using tavro::WebSource;
using tavro::test::ChatFixture;
using tavro::test::findItem;
namespace fake = tavro::fake;
using namespace std::chrono_literals;

namespace {

// The window is driven through its properties: chatState, record and projectHasFiles are set from
// C++ and reach the view through bindings, and the alias "view" hands the view back to C++. The
// names must match those in the setProperty() and property() calls, which take plain strings.
const char* const kWindow = R"(
import QtQuick
import QtQuick.Controls
import Tavro
ThemedWindow {
    id: win
    width: 760
    height: 900
    visible: true
    property ChatController chatState
    property var record
    property bool projectHasFiles: false
    property alias view: view
    MessageView {
        id: view
        width: 720
        x: 20
        chat: win.chatState
        row: MessageRow { message: win.record }
        projectHasFiles: win.projectHasFiles
    }
    SnackBar {}
}
)";

// Two views on one chat state, the person's message above the reply, for the pictures saved by
// screenshots(). It has no "view" alias, so the items are looked up from the window's content
// item.
const char* const kShotWindow = R"(
import QtQuick
import QtQuick.Controls
import Tavro
ThemedWindow {
    id: win
    width: 780
    height: 860
    visible: true
    property ChatController chatState
    property var person
    property var reply
    Column {
        x: 30
        y: 24
        width: 720
        spacing: 32
        MessageView { width: parent.width; chat: win.chatState; row: MessageRow { message: win.person } }
        MessageView { width: parent.width; chat: win.chatState; row: MessageRow { message: win.reply } }
    }
    SnackBar {}
}
)";

// One message view in a window over a chat state with "c_1" open; the view
// follows the cached copy of its message as the chat state changes it.
struct ViewFixture {
  // Members are destroyed in reverse order: the window first, then the engine that made it, and
  // last the chat state that both the window and its view refer to. Keep this order when adding
  // members.
  ChatFixture chat;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  // The local key of the message shown, not its id: a reply can get its service id later, and the
  // key stays the same through that.
  QString key;

  // The conversation is opened before the window exists, so the view starts on loaded messages,
  // and the model's signals are connected last, when there is a window to update.
  ViewFixture() {
    (void)tavro::test::finish(chat.chat->opener()->openConversation(QStringLiteral("c_1")));
    // Lets the engine find the Tavro module, which is built into the program's resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl(QStringLiteral("qrc:/test/MessageWindow.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) qWarning("%s", qPrintable(component.errorString()));
    window->setProperty("chatState", QVariant::fromValue(chat.chat.get()));
    // The shown message follows its row in the open conversation.
    const auto reshow = [this] {
      // Takes a fresh copy from the chat state after each change of the list. A message that the
      // lookup by key does not find, such as one built by a test, stays as show() set it.
      if (const auto cached = chat.chat->messageByKey(key)) show(*cached);
    };
    tavro::MessageListModel* rows = chat.chat->messages();
    // With the window as context object the three connections end when it is destroyed. The lambda
    // uses the fixture itself, so it must not be called later than that.
    QObject::connect(rows, &QAbstractItemModel::dataChanged, window.get(), reshow);
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, window.get(), reshow);
    QObject::connect(rows, &QAbstractItemModel::modelReset, window.get(), reshow);
  }
  ~ViewFixture() { window.reset(); }

  // The key is stored first, so that a change of the list set off by the new record already looks
  // up the right message.
  void show(const ChatMessage& message) {
    key = message.localKey();
    window->setProperty("record", QVariant::fromValue(message));
  }
  // Asked of the view at each call and not kept, so a test gets the controller the view holds at
  // that moment.
  tavro::MessageViewController* controller() const {
    return window->property("view").value<QQuickItem*>()->property("controller").value<tavro::MessageViewController*>();
  }
  // Looks among the items below the content item first and then through the window's object tree,
  // which also reaches items that belong to a popup. The result is null when neither has the name,
  // so tests check shown() before they use an item that may be missing.
  QQuickItem* item(const QString& name) const {
    if (QQuickItem* found = findItem(window->contentItem(), name)) return found;
    for (QQuickItem* child : window->findChildren<QQuickItem*>())
      if (child->objectName() == name) return child;
    return nullptr;
  }
  // isVisible() also covers the parents: an item inside a hidden one does not count as shown.
  bool shown(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  // Emits the item's "clicked" signal instead of sending a mouse event, so position and
  // overlapping items play no part. The result is false for a missing or hidden item, which makes
  // QVERIFY(click(...)) a check that it was there to be clicked.
  bool click(const QString& name) {
    QQuickItem* found = item(name);
    if (!found || !found->isVisible()) return false;
    QMetaObject::invokeMethod(found, "clicked");
    return true;
  }
  // A Popup is a QObject and not an Item, so it is looked up among the window's objects. Before
  // its first opening the answer is null.
  QObject* popup(const QString& name) const { return window->findChild<QObject*>(name); }
  /// Open: shown and its opening transition over (the sheet clears and
  /// focuses its comment only then).
  bool popupOpen(const QString& name) const {
    QObject* found = popup(name);
    if (!found || !found->property("visible").toBool()) return false;
    // A popup that has no "opened" property counts as open as soon as it is visible.
    const QVariant opened = found->property("opened");
    return !opened.isValid() || opened.toBool();
  }
  /// Opens the shown bubble's menu from the keyboard (the menu is made then).
  bool openBubbleMenu() {
    QQuickItem* bubble = item(QStringLiteral("bulle-") + key);
    if (!bubble || !bubble->isVisible()) return false;
    // The key goes straight to the bubble, so neither the window nor the bubble needs the keyboard
    // focus first.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(bubble, &press);
    // Waits until the menu is fully open, as its entries are looked up right afterwards.
    return tavro::test::runUntil([&] { return popupOpen(QStringLiteral("menu-message")); });
  }
  // The path names m_2, so the counts taken from here are right for tests that rate that reply and
  // stay empty for any other.
  std::vector<fake::Request> feedbackPosts() const { return chat.svc.requestsTo("/api/messages/m_2/feedback"); }
  /// Dislikes the reply shown: the comment sheet opens.
  bool dislikeOpensTheSheet() {
    // When the thumb is missing the && ends at once, without waiting for a sheet that cannot come.
    return click(QStringLiteral("jaime-pas")) &&
           tavro::test::runUntil([&] { return popupOpen(QStringLiteral("avis-feuille")); });
  }
  /// Shows the reply m_2 and dislikes it.
  bool openFeedbackSheet() {
    show(chat.at(QStringLiteral("m_2")));
    return tavro::test::runUntil([&] { return shown(QStringLiteral("jaime-pas")); }) && dislikeOpensTheSheet();
  }
};

}  // namespace

// Each test makes its own ViewFixture, so chat state, requests and window start fresh. The
// language, the theme, the snack bar's message, the clipboard and the link opener are shared by
// the whole program: a test that changes the language, the theme or the opener puts it back, and
// one that expects no message hides the last one first.
class TestMessageViews : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::test::AppContext> app_;

 private slots:
  // Made once and kept for all tests; the tests that switch the language do so through its locale.
  void initTestCase() { app_ = std::make_unique<tavro::test::AppContext>(); }

  void fourSourcesShowThreeChipsAndOneMore() {
    ViewFixture f;
    QList<WebSource> sources;
    for (int i = 0; i < 4; ++i) sources << WebSource(QStringLiteral("https://site%1.example/").arg(i));
    // Built directly, so the local key has to be given by hand; the fixture takes its lookup key
    // from it.
    f.show(ChatMessage({.id = "m_x", .content = "Voici.", .sources = sources, .localKey = "m_x"}));
    QTRY_VERIFY(f.shown("sources"));
    // The first and the third chip are there and the fourth is not, which fixes the number at
    // three from both sides.
    QVERIFY(f.shown("source-0") && f.shown("source-2"));
    QVERIFY(!f.shown("source-3"));
    QVERIFY(f.shown("sources-plus"));
    QCOMPARE(f.item("sources-plus")->property("text").toString(), QStringLiteral("+1"));
    // "+1" unfolds the list and the chips go.
    QVERIFY(f.click("sources-plus"));
    QTRY_VERIFY(f.shown("sources-liste"));
    // The list and the chips take turns: once the list has appeared, no chip may remain beside it.
    QVERIFY(!f.shown("source-0"));
  }

  void aFailedToolShowsItsText() {
    ViewFixture f;
    // The tool carries a code and no text; the sentence expected below comes from the code
    // "storage_full".
    f.show(ChatMessage({.id = "m_x",
                        .content = "Voici.",
                        .tools = {ToolActivity({.name = "save_file", .status = ToolStatus::error,
                                                .code = QStringLiteral("storage_full")})},
                        .localKey = "m_x"}));
    QTRY_VERIFY(f.shown("outils-serveur"));
    QQuickItem* row = f.item("outil-0");
    QVERIFY(row);
    bool found = false;
    // Looks through the row's direct children alone, so the text has to stay a direct child of the
    // row for this test to find it.
    for (QQuickItem* child : row->childItems())
      if (child->property("text").toString() == QStringLiteral("Your file space is full")) found = true;
    QVERIFY(found);
  }

  // Generated files show by family; one picture is large, several small;
  // the edit actions wait for the reply to settle and need an attachment form.
  void generatedFilesShowByFamily_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("images");
    QTest::newRow("one picture, settled") << QStringLiteral("complete") << 1;
    QTest::newRow("two pictures, streaming") << QStringLiteral("streaming") << 2;
  }
  // Every message holds a PDF and a video besides one or two pictures, so the three families are
  // checked side by side in both rows.
  void generatedFilesShowByFamily() {
    QFETCH(QString, status);
    QFETCH(int, images);
    ViewFixture f;
    QList<tavro::GeneratedFile> files;
    for (int i = 0; i < images; ++i)
      files << tavro::GeneratedFile({.id = QStringLiteral("img%1").arg(i), .name = QStringLiteral("p%1.png").arg(i),
                                     .kind = tavro::GeneratedFileKind::image, .mime = QStringLiteral("image/png")});
    files << tavro::GeneratedFile({.id = "doc", .name = "plan.pdf", .kind = tavro::GeneratedFileKind::pdf,
                                   .mime = QStringLiteral("application/pdf"), .size = 2048});
    files << tavro::GeneratedFile({.id = "film", .name = "clip.mp4", .kind = tavro::GeneratedFileKind::video,
                                   .mime = QStringLiteral("video/mp4")});
    f.show(ChatMessage({.id = "m_x", .content = "Voici.", .status = status, .files = files, .localKey = "m_x"}));
    QTRY_VERIFY(f.shown("images-produites-m_x"));
    QVERIFY(f.shown("fichiers-produits-m_x") && f.shown("videos-produites-m_x"));
    QQuickItem* first = f.item(QStringLiteral("image-produite-img0"));
    QVERIFY(first);
    // A picture on its own is drawn at 380, and one of several at 220. The size depends on the
    // number of pictures, not of all files: the row with one picture also has a PDF and a video.
    QCOMPARE(first->property("size").toReal(), images == 1 ? 380.0 : 220.0);
    QVERIFY(f.item(QStringLiteral("video-produite-film")));
    const bool settled = status == QLatin1String("complete");
    QCOMPARE(first->property("editable").toBool(), settled);
    // The PDF's card follows the same rule as the picture: no editing while the reply is still
    // streaming.
    QCOMPARE(f.item(QStringLiteral("carte-fichier-doc"))->property("editable").toBool(), settled);
  }

  void anEmptyPendingReplyWaits_data() {
    QTest::addColumn<bool>("projectHasFiles");
    QTest::newRow("no project") << false;
    QTest::newRow("project with files") << true;
  }
  void anEmptyPendingReplyWaits() {
    QFETCH(bool, projectHasFiles);
    ViewFixture f;
    // Set before the message is shown, so that the view has the flag when it first lays out the
    // empty reply.
    f.window->setProperty("projectHasFiles", projectHasFiles);
    f.show(ChatMessage({.id = "local-a1", .status = "pending", .localKey = "local-a1"}));
    // The two waiting signs exclude each other. This line waits for the view to settle, so the
    // ones below it can check at once.
    QTRY_COMPARE(f.shown("thinkingDots"), !projectHasFiles);
    QCOMPARE(f.shown("reflexion-construction-local-a1"), projectHasFiles);
    // An empty reply has neither an answer nor actions, whichever sign it shows.
    QVERIFY(!f.shown("answer-local-a1"));
    QVERIFY(!f.shown("actions-reponse"));
  }

  void dislikingAsksForACommentFirst() {
    ViewFixture f;
    QVERIFY(f.openFeedbackSheet());
    // Dismissed: nothing sent, nothing changed.
    QMetaObject::invokeMethod(f.popup("avis-feuille"), "close");
    // The sheet closes with a transition. After it there must be no request and no rating, so the
    // thumb does not count before the comment is sent.
    QTRY_VERIFY(!f.popupOpen("avis-feuille"));
    QVERIFY(f.feedbackPosts().empty());
    QCOMPARE(f.controller()->feedback(), QString());

    // "Send" with an empty comment: "down" without a comment, then thanks.
    QVERIFY(f.dislikeOpensTheSheet());
    QVERIFY(f.click("avis-envoyer"));
    QTRY_COMPARE(f.feedbackPosts().size(), size_t(1));
    const Json body = f.feedbackPosts().front().json();
    // The whole body is compared: an empty comment is left out of it and not sent as an empty
    // string.
    QVERIFY2(body == (Json{{"value", "down"}}), body.dump().c_str());
    QTRY_COMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Thanks for your feedback."));
    QCOMPARE(f.controller()->feedback(), QStringLiteral("down"));

    // Disliking again withdraws it without the sheet.
    QVERIFY(f.click("jaime-pas"));
    QTRY_COMPARE(f.feedbackPosts().size(), size_t(2));
    // Withdrawing is a third kind of rating, sent as the value null.
    QVERIFY(f.feedbackPosts().back().json()["value"].is_null());
    // The sheet sent before has finished closing; none opens again.
    QTRY_VERIFY(!f.popupOpen("avis-feuille"));
  }

  void theCommentIsSentTrimmedAndCutAtItsLimit() {
    ViewFixture f;
    QVERIFY(f.openFeedbackSheet());
    QQuickItem* field = f.item("avis-commentaire");
    QVERIFY(field);
    // 2 spaces and 2010 letters make 2012 characters. The field keeps the first 2000, the spaces
    // and 1998 letters, and sending trims the spaces, so 1998 letters arrive. Trimming before the
    // cut would give 2000.
    field->setProperty("text", QStringLiteral("  ") + QString(2010, QLatin1Char('x')));
    QCOMPARE(field->property("text").toString().size(), 2000);
    QVERIFY(f.click("avis-envoyer"));
    QTRY_COMPARE(f.feedbackPosts().size(), size_t(1));
    const Json body = f.feedbackPosts().front().json();
    QCOMPARE(QString::fromStdString(body["comment"].get<std::string>()), QString(1998, QLatin1Char('x')));
  }

  // The empty comment field's caret stands where the language's text
  // starts: on the right in Arabic, whatever the keyboard.
  void theCommentsCaretStartsAtTheLanguagesEdge_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ar") << QStringLiteral("ar");
  }
  void theCommentsCaretStartsAtTheLanguagesEdge() {
    QFETCH(QString, language);
    app_->locale.select(language);
    // The language belongs to the whole program. The guard puts English back also when a check
    // below fails and returns early, so that later tests still find their texts.
    const auto restore = qScopeGuard([this] { app_->locale.select(QStringLiteral("en")); });
    ViewFixture f;
    QVERIFY(f.openFeedbackSheet());
    QQuickItem* field = f.item("avis-commentaire");
    QVERIFY(field);
    // The sheet focuses its field once it has opened, and the caret is measured after that.
    QTRY_VERIFY(field->hasActiveFocus());
    // The field is empty, so nothing but the direction of the language moves the caret. Its middle
    // is compared with half the field's width, not with an exact place, so margins do not matter.
    const qreal caret = field->property("cursorRectangle").toRectF().center().x();
    if (language == QLatin1String("ar")) QVERIFY2(caret > field->width() / 2, qPrintable(QString::number(caret)));
    else QVERIFY2(caret < field->width() / 2, qPrintable(QString::number(caret)));
  }

  void aRefusedLikePutsTheThumbBack() {
    ViewFixture f;
    // The refusal is in place before the click, so the first rating already meets it.
    f.chat.svc.on("POST", "/api/messages/m_2/feedback", fake::Response::error(500, "internal"));
    f.show(f.chat.at("m_2"));
    QTRY_VERIFY(f.shown("jaime"));
    QVERIFY(f.click("jaime"));
    // Checked without waiting: the thumb goes up at the click, before the service has answered.
    // The 500 then takes it back, and the rating is an empty string again.
    QCOMPARE(f.controller()->feedback(), QStringLiteral("up"));
    QTRY_COMPARE(f.feedbackPosts().size(), size_t(1));
    QTRY_COMPARE(f.controller()->feedback(), QString());
    // Just the start is compared, because the reason follows it.
    QTRY_VERIFY(tavro::SnackHost::instance()->message().startsWith(QStringLiteral("Your feedback couldn't be sent. ")));
  }

  // The actions under a reply stand on one line: when the rating comes
  // with the service's id after the rest, when "Copy" becomes "Copied", and
  // after a switch to the language of the row and back.
  void theActionsStayOnOneLine_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::newRow("en") << QStringList{"en"};
    QTest::newRow("pt") << QStringList{"pt"};
    QTest::newRow("ar") << QStringList{"ar"};
    QTest::newRow("ar, then de") << QStringList{"ar", "de"};
  }

  void theActionsStayOnOneLine() {
    QFETCH(QStringList, languages);
    tavro::test::CopiedTexts copied;
    ViewFixture f;
    // The top edge in scene coordinates, so items with different parents can be compared. The item
    // must exist, which is why oneLine() asks shown() for the thumbs before it measures them.
    const auto top = [&](const char* name) {
      QQuickItem* found = f.item(QString::fromLatin1(name));
      return found->mapToScene(QPointF(0, 0)).y();
    };
    const auto oneLine = [&] {
      return f.shown("jaime") && f.shown("jaime-pas") && top("jaime") == top("copier-reponse") &&
             top("jaime-pas") == top("copier-reponse");
    };
    // Without an id the reply can be copied but not rated. The same message with an id follows
    // under the same local key, which brings the two thumbs into a row that is already laid out.
    f.show(ChatMessage({.content = "Voici la réponse.", .localKey = "m_x"}));
    QTRY_VERIFY(f.shown("copier-reponse"));
    QVERIFY(!f.shown("jaime"));
    f.show(ChatMessage({.id = "m_x", .content = "Voici la réponse.", .localKey = "m_x"}));
    QTRY_VERIFY2(oneLine(), "rated");
    QVERIFY(f.click("copier-reponse"));
    // Waits for the confirmation, so that the line is measured while the longer or shorter
    // "Copied" stands in it.
    QTRY_VERIFY(f.item("copier-reponse")->property("confirmation").value<QObject*>()->property("copied").toBool());
    QTRY_VERIFY2(oneLine(), "copied");
    // The switch happens in a view already on screen. "ar, then de" goes from a right-to-left
    // language to a left-to-right one without passing through English.
    for (const QString& language : languages) {
      app_->locale.select(language);
      QTRY_VERIFY2(oneLine(), qPrintable(language));
    }
    // A resize does not bring a wrapped line back either.
    f.window->property("view").value<QQuickItem*>()->setWidth(680);
    // The view has just gone from 720 to 680 wide, which makes the row lay itself out again.
    QTRY_VERIFY2(oneLine(), "resized");
    app_->locale.select(QStringLiteral("en"));
    QTRY_VERIFY2(oneLine(), "back");
  }

  // Connector cards in a reply take the reply's width up to their cap, and
  // their texts stand apart once laid out.
  void connectorCardsTakeTheRepliesWidth() {
    ViewFixture f;
    // The two cards differ on purpose: this one is pending and has editable fields, the other is
    // done and has a result with an address, so two layouts are measured.
    const Json draft = {{"id", "a1"},
                        {"connector", "gmail"},
                        {"kind", "gmail_draft"},
                        {"account", "demo@tavro.app"},
                        {"status", "pending"},
                        {"editable", Json::array({"to", "subject", "body"})},
                        {"input",
                         {{"to", "lea@example.com"},
                          {"subject", "Friday's review of the quarterly figures"},
                          {"body", "Hello Léa,\nSee you on Friday."}}}};
    const Json issue = {{"id", "a2"},
                        {"connector", "github"},
                        {"kind", "github_issue"},
                        {"account", "demo@tavro.app"},
                        {"status", "done"},
                        {"input", {{"repo", "octo/site"}, {"title", "Menu overlaps on phones"}}},
                        {"result", {{"url", "https://github.com/octo/site/issues/7"}}}};
    // Read from JSON, so the way from the service's fields to the cards is tested along with their
    // layout.
    f.show(ChatMessage::fromJson({{"id", "m_x"},
                                  {"role", "assistant"},
                                  {"status", "done"},
                                  {"content", "Here is the draft."},
                                  {"connector_actions", Json::array({draft, issue})}}));
    QTRY_VERIFY(f.shown("action-connecteur-a1") && f.shown("action-connecteur-a2"));
    QQuickItem* first = f.item("action-connecteur-a1");
    QQuickItem* second = f.item("action-connecteur-a2");
    QQuickItem* cards = first->parentItem();
    QVERIFY(cards && cards->parentItem());
    // The cards fill their parent up to 560: a parent of 680 gives 560, one of 400 gives 400.
    const qreal expected = qMin(cards->parentItem()->width(), qreal(560));
    // Guards the comparison below: before the layout has run, both widths could be 0 and would
    // agree without proving anything.
    QVERIFY2(expected > 200, qPrintable(QString::number(expected)));
    QTRY_COMPARE(cards->width(), expected);
    QTRY_COMPARE(first->width(), expected);
    QCOMPARE(second->width(), expected);
    // The bottom of the first card lies at or above the top of the second, so the cards do not
    // overlap either.
    QTRY_VERIFY(first->mapToScene(QPointF(0, first->height())).y() <= second->mapToScene(QPointF(0, 0)).y());
    // No two texts of a card overlap, and each stays inside its card.
    const auto overlap = [&]() -> QString {
      // Returns the first problem as a text, or an empty string when there is none, so a failure
      // says which texts are concerned.
      for (QQuickItem* card : {first, second}) {
        const QRectF bounds = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        QList<QPair<QString, QRectF>> texts;
        for (QQuickItem* child : card->findChildren<QQuickItem*>()) {
          const QString text = child->property("text").toString();
          // Everything but visible, non-empty Text items is skipped: a hidden text may keep a
          // place that overlaps another without anyone seeing it.
          if (!child->inherits("QQuickText") || !child->isVisible() || text.isEmpty()) continue;
          const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
          // Half a pixel is allowed beyond the card's edge, as positions may be fractions after
          // the layout.
          if (box.width() <= 0 || !bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
            return text + QStringLiteral(" leaves its card");
          // Each box is made half a pixel smaller on every side, so two texts that merely touch do
          // not count as overlapping.
          texts.append({text, box.adjusted(0.5, 0.5, -0.5, -0.5)});
        }
        // Without this a card that has no texts yet would pass, since there would be nothing to
        // compare.
        if (texts.size() < 2) return QStringLiteral("texts missing");
        for (qsizetype i = 0; i < texts.size(); ++i)
          for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (texts[i].second.intersects(texts[j].second)) return texts[i].first + QStringLiteral(" / ") + texts[j].first;
      }
      return QString();
    };
    QTRY_VERIFY2(overlap().isEmpty(), qPrintable(overlap()));
  }

  void likingALikedReplyWithdrawsIt() {
    ViewFixture f;
    // The like is given through the chat state and waited for, so the view meets a reply that is
    // already rated.
    QVERIFY(!tavro::test::finish(f.chat.chat->publications()->rate(f.chat.at("m_2"), QStringLiteral("up"))).error);
    f.show(f.chat.at("m_2"));
    QTRY_VERIFY(f.shown("jaime"));
    QVERIFY(f.item("jaime")->property("active").toBool());
    // That first like has made a request of its own, so the check below counts from here and not
    // from zero.
    const size_t before = f.feedbackPosts().size();
    // Clears a message left by an earlier test; the last line can then prove that a withdrawal
    // gives no thanks.
    tavro::SnackHost::instance()->hide();
    QVERIFY(f.click("jaime"));
    QTRY_COMPARE(f.feedbackPosts().size(), before + 1);
    QVERIFY(f.feedbackPosts().back().json() == (Json{{"value", nullptr}}));
    QTRY_COMPARE(f.controller()->feedback(), QString());
    QCOMPARE(tavro::SnackHost::instance()->message(), QString());
  }

  // A failed reply shows its notice and its retry live, and again when its
  // conversation is opened anew: the service keeps the status, not the reason.
  void aFailedReplyKeepsItsNoticeWhenOpenedAgain_data() {
    QTest::addColumn<QString>("script");
    QTest::newRow("error event") << QStringLiteral("#script error Bonjour");
    QTest::newRow("stream cut") << QStringLiteral("#script cut Bonjour");
  }
  void aFailedReplyKeepsItsNoticeWhenOpenedAgain() {
    QFETCH(QString, script);
    ViewFixture f;
    // The text tells the fake service how to end its reply: with an error event, or by cutting the
    // stream after some text. Both must lead to the status "error".
    QVERIFY(f.chat.sendAndWait(script));
    const ChatMessage failed = f.chat.chat->openMessages().last();
    QCOMPARE(failed.status(), QStringLiteral("error"));
    f.show(failed);
    QTRY_VERIFY(f.shown("note"));
    // Kept for comparison with the notice after reopening. The wording itself is left open; it
    // must not be empty and must stay the same.
    const QString notice = f.controller()->noteText();
    QVERIFY(!notice.isEmpty());
    QVERIFY(f.shown("note-reessayer"));

    // Leaving the conversation first makes the call below a real opening and not a request for the
    // one already open.
    f.chat.chat->opener()->newConversation();
    QVERIFY(!tavro::test::finish(f.chat.chat->opener()->openConversation(QStringLiteral("c_1"))).error);
    const ChatMessage reopened = f.chat.chat->openMessages().last();
    // Makes sure that the same reply is looked at again before its notice is compared.
    QCOMPARE(reopened.id(), failed.id());
    f.show(reopened);
    QTRY_VERIFY(f.shown("note"));
    QCOMPARE(f.controller()->noteText(), notice);
    QVERIFY(f.shown("note-reessayer"));
  }

  void copyingConfirmsForTwoSecondsAfterTheLastCopy() {
    // Made before the fixture, so it is there before the view can start a timer and goes after the
    // view has been destroyed.
    tavro::test::ManualClock timers;
    tavro::test::CopiedTexts copied;
    ViewFixture f;
    f.show(f.chat.at("m_2"));
    QTRY_VERIFY(f.shown("copier-reponse"));
    // Finds the label anew at each call, so the checks read what is on screen at that moment.
    const auto label = [&] { return f.item("copier-reponse-libelle")->property("text").toString(); };
    QCOMPARE(label(), QStringLiteral("Copy"));
    QVERIFY(f.click("copier-reponse"));
    QCOMPARE(label(), QStringLiteral("Copied"));
    // The second copy comes at 1 s and moves the end to 3 s: at 2.5 s the button still says
    // "Copied", at 3 s "Copy" again.
    timers.advance(1s);
    QVERIFY(f.click("copier-reponse"));
    timers.advance(1500ms);
    QCOMPARE(label(), QStringLiteral("Copied"));
    timers.advance(500ms);
    QCOMPARE(label(), QStringLiteral("Copy"));
    QCOMPARE(copied.texts.size(), 2);
    // What is copied is the message's content as it is stored, not the text as drawn.
    QCOMPARE(copied.texts.first(), f.chat.at("m_2").content());

    // A failed copy says how to copy by hand and confirms nothing.
    copied.failFromNow();
    // The label has just gone back to "Copy", so seeing "Copy" here means that the failed attempt
    // confirmed nothing.
    QVERIFY(f.click("copier-reponse"));
    QCOMPARE(label(), QStringLiteral("Copy"));
    QTRY_COMPARE(tavro::SnackHost::instance()->message(),
                 QStringLiteral("The response could not be copied. Select the text to copy it."));
  }

  void sheetsOfAMessageAreDialogsOverTheWholeWindow_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("message");
    QTest::newRow("feedback") << QStringLiteral("avis-feuille") << QStringLiteral("m_2");
    QTest::newRow("message menu") << QStringLiteral("menu-message") << QStringLiteral("m_1");
  }

  void sheetsOfAMessageAreDialogsOverTheWholeWindow() {
    QFETCH(QString, sheet);
    QFETCH(QString, message);
    ViewFixture f;
    f.show(f.chat.at(message));
    // A sheet is made when it is first asked for.
    const bool menu = sheet == QLatin1String("menu-message");
    // The menu belongs to the person's bubble and the feedback sheet to the reply's thumb, so each
    // row waits for its own opener.
    QTRY_VERIFY(f.shown(menu ? QStringLiteral("bulle-m_1") : QStringLiteral("jaime-pas")));
    QVERIFY(menu ? f.openBubbleMenu() : f.dislikeOpensTheSheet());
    QObject* popup = f.popup(sheet);
    QVERIFY(popup);
    // Centred in the window, as the other sheets on the desktop.
    const qreal middle = popup->property("y").toReal() + popup->property("height").toReal() / 2;
    // One pixel is allowed, as halving an odd height gives a fraction.
    QVERIFY2(qAbs(middle - f.window->height() / 2.0) <= 1, qPrintable(QString::number(middle)));
    // The scrim dims all of the window.
    std::function<QQuickItem*(QQuickItem*)> scrim = [&](QQuickItem* in) -> QQuickItem* {
      for (QQuickItem* child : in->childItems()) {
        // The class name of a type written in QML gets a suffix from the engine, so it is compared
        // by its beginning. The search goes down through the children and stops at the first
        // visible match.
        if (child->isVisible() && QString::fromLatin1(child->metaObject()->className()).startsWith("Scrim"))
          return child;
        if (QQuickItem* found = scrim(child)) return found;
      }
      return nullptr;
    };
    QQuickItem* dim = scrim(f.window->contentItem());
    QVERIFY(dim);
    // In scene coordinates the scrim must start at 0,0 and have the window's exact size. One laid
    // over the view alone would start at x 20 and be narrower.
    QCOMPARE(dim->mapRectToScene(QRectF(0, 0, dim->width(), dim->height())),
             QRectF(0, 0, f.window->width(), f.window->height()));
  }

  // "Memory updated" opens its list as a dialog centred over the whole
  // dimmed window, not a bottom sheet dimming its own band.
  void theMemorySheetIsADialogOverTheWholeWindow() {
    ViewFixture f;
    f.show(ChatMessage({.id = "m_x",
                        .content = "Noted.",
                        .memoryUpdates = {tavro::MemoryUpdate({.content = "Likes green tea"})},
                        .localKey = "m_x"}));
    QTRY_VERIFY(f.shown("memoire-mise-a-jour"));
    // The chip's sheet: the view is a delegate, out of the window's object tree.
    QObject* popup = f.item("memoire-mise-a-jour")->property("sheet").value<QObject*>();
    // The chip holds its sheet from the start, so the popup can be fetched before the click and
    // watched as it opens.
    QVERIFY(popup);
    // Both are asked for: "visible" turns true as the transition begins, "opened" when it is over,
    // and the position is final just then.
    const auto open = [popup] { return popup->property("visible").toBool() && popup->property("opened").toBool(); };
    QVERIFY(f.click("memoire-mise-a-jour"));
    QTRY_VERIFY(open());
    const qreal middle = popup->property("y").toReal() + popup->property("height").toReal() / 2;
    QVERIFY2(qAbs(middle - f.window->height() / 2.0) <= 1, qPrintable(QString::number(middle)));
    std::function<QQuickItem*(QQuickItem*)> scrim = [&](QQuickItem* in) -> QQuickItem* {
      for (QQuickItem* child : in->childItems()) {
        if (child->isVisible() && QString::fromLatin1(child->metaObject()->className()).startsWith("Scrim"))
          return child;
        if (QQuickItem* found = scrim(child)) return found;
      }
      return nullptr;
    };
    QQuickItem* dim = scrim(f.window->contentItem());
    QVERIFY(dim);
    QCOMPARE(dim->mapRectToScene(QRectF(0, 0, dim->width(), dim->height())),
             QRectF(0, 0, f.window->width(), f.window->height()));
    QVERIFY(f.click("memoire-gerer"));
    // Choosing to manage the memory also closes the sheet, so it does not stay over whatever comes
    // next.
    QTRY_VERIFY(!popup->property("visible").toBool());
  }

  // A view builds its message's own form, and no menu, sheet or tooltip
  // before one is asked for: a long conversation makes views as they scroll in.
  void aViewMakesNoPopupUntilAskedFor_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("absent");
    // "absent" names an item of the other form: the person's message must not build a reply's
    // actions, nor the reply a bubble.
    QTest::newRow("the person's") << QStringLiteral("m_1") << QStringLiteral("bulle-m_1")
                                  << QStringLiteral("actions-reponse");
    QTest::newRow("a reply") << QStringLiteral("m_2") << QStringLiteral("jaime-pas") << QStringLiteral("bulle-m_2");
  }
  void aViewMakesNoPopupUntilAskedFor() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QFETCH(QString, absent);
    ViewFixture f;
    f.show(f.chat.at(message));
    QTRY_VERIFY(f.shown(shown));
    // item() and not shown(): the other form must not exist at all, a hidden one would fail too.
    QTRY_VERIFY(!f.item(absent));
    auto* view = f.window->property("view").value<QQuickItem*>();
    const auto popups = [&] {
      int count = 0;
      // Goes through the view's whole object tree and counts whatever derives from Popup, so
      // menus, sheets and tooltips are covered without naming them.
      for (QObject* child : view->findChildren<QObject*>())
        if (child->inherits("QQuickPopup")) ++count;
      return count;
    };
    QCOMPARE(popups(), 0);
    QVERIFY(message == QLatin1String("m_1") ? f.openBubbleMenu() : f.dislikeOpensTheSheet());
    // Exactly one: asking for one popup must not bring the others along.
    QCOMPARE(popups(), 1);
  }

  void theBubbleMenuOffersEditOnlyWhenAllowed() {
    tavro::test::CopiedTexts copied;
    ViewFixture f;
    f.show(f.chat.at("m_1"));
    QTRY_VERIFY(f.shown("bulle-m_1"));
    // Holds while no reply is under way; the last part of the test takes that condition away.
    QVERIFY(f.controller()->canEdit());
    QVERIFY(f.openBubbleMenu());
    QVERIFY(f.shown("menu-copier") && f.shown("menu-modifier"));
    QVERIFY(f.click("menu-copier"));
    QCOMPARE(copied.texts, QStringList{f.chat.at("m_1").content()});
    QTRY_COMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Message copied."));

    // Edit: the composer takes the text and the bubble its border.
    QVERIFY(f.openBubbleMenu());
    QVERIFY(f.click("menu-modifier"));
    QTRY_VERIFY(f.controller()->editing());
    QCOMPARE(f.chat.chat->composer()->text(), f.chat.at("m_1").content());

    // While a reply streams there is no Edit.
    f.chat.chat->cancelEditing();
    // The fake service holds its reply back for 200 ms, long enough for the checks below to run
    // while it is still in progress.
    f.chat.svc.state().slot<fake::ContentStore>().replyDelayMs = 200;
    f.chat.chat->composer()->setText(QStringLiteral("Encore"));
    (void)f.chat.chat->replies()->send();
    QTRY_VERIFY(f.chat.chat->replies()->replyInProgress());
    QTRY_VERIFY(!f.controller()->canEdit());
    // The menu still opens during a reply; the Edit entry alone is gone.
    QVERIFY(f.openBubbleMenu());
    QVERIFY(!f.shown("menu-modifier"));
    // Waits for the reply to end, so that the fixture is not taken down in the middle of it.
    QVERIFY(f.chat.idle());
  }

  void aSourceOpensThroughTheOpenerOrSaysWhyNot() {
    QList<QUrl> opened;
    const tavro::UrlOpener previous = tavro::urlOpener;
    // Records the address and reports success, so no browser starts. It captures a local list by
    // reference, so the previous opener is put back at the end.
    tavro::urlOpener = [&opened](QUrl address) -> QCoro::Task<bool> {
      opened << address;
      co_return true;
    };
    ViewFixture f;
    f.show(ChatMessage({.id = "m_x",
                        .content = "Voici.",
                        .sources = {WebSource("https://a.example/page"), WebSource("ftp://b.example/f")},
                        .localKey = "m_x"}));
    QTRY_VERIFY(f.shown("source-0"));
    QVERIFY(f.click("source-0"));
    QTRY_COMPARE(opened, QList<QUrl>{QUrl("https://a.example/page")});
    // An ftp address is turned down before the opener is reached: the message names the address,
    // and the number of opened links stays at one.
    QVERIFY(f.click("source-1"));
    QTRY_COMPARE(tavro::SnackHost::instance()->message(),
                 QStringLiteral("The link couldn't be opened: ftp://b.example/f"));
    QCOMPARE(opened.size(), 1);
    tavro::urlOpener = previous;
  }

  // Not a check: with TAVRO_SCREENSHOT_DIR set to a folder (run under Xvfb), saves
  // the pictures of docs/screenshots: a reply with its parts, and a bubble's
  // open menu, light and dark.
  void screenshots() {
    // Without the folder the test counts as skipped, not as failed, so an ordinary run leaves no
    // files behind.
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR not set");
    for (const char* mode : {"light", "dark"}) {
      // Set before the window is made, so everything is drawn in the right mode from the first
      // frame.
      tavro::ThemeController::instance()->setMode(QString::fromLatin1(mode));
      // Chat state, engine and window are made anew for each mode and go at the end of the round,
      // the window first.
      ChatFixture chat;
      // An open conversation, so that the bubble's menu offers Edit.
      (void)tavro::test::finish(chat.chat->opener()->openConversation(QStringLiteral("c_1")));
      QQmlEngine engine;
      engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
      QQmlComponent component(&engine);
      component.setData(kShotWindow, QUrl(QStringLiteral("qrc:/test/ShotWindow.qml")));
      std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
      QVERIFY2(window, qPrintable(component.errorString()));
      const QDateTime now = QDateTime::currentDateTime();
      // The id is that of a message in the open conversation, though the text is another.
      const ChatMessage person({.id = "m_1", .role = "user", .content = "Which autumn soups are easy to make?",
                                .localKey = "m_1"});
      // Picked to show many parts in one picture: thinking with its time, one agent done and one
      // out of time, prose with a list, four sources for three chips and "+1", and the note of a
      // stopped reply.
      const ChatMessage reply(
          {.id = "m_2",
           .content = "Here are three easy autumn soups:\n\n- **Pumpkin soup** with ginger\n- **Leek and potato**\n"
                      "- **Lentil soup** with cumin",
           .note = tavro::MessageNote::stopped(),
           .sources = {WebSource("https://www.recipes.example/pumpkin", "Pumpkin soup with ginger"),
                       WebSource("https://kitchen.example/leek", "Leek and potato soup"),
                       WebSource("https://food.example/lentils", "Lentil soup"),
                       WebSource("https://seasons.example/autumn", "Autumn vegetables")},
           .thinkingMs = 12400,
           .thinking = "The person wants simple recipes for the season.",
           .agents = {tavro::AgentActivity({.index = 0, .name = "Recipe search", .status = "done", .steps = 4,
                                            .durationMs = 8200}),
                      tavro::AgentActivity({.index = 1, .name = "Seasonal produce", .status = "error",
                                            .steps = 2, .durationMs = 3100, .error = QStringLiteral("timeout")})},
           .localKey = "m_2"});
      window->setProperty("chatState", QVariant::fromValue(chat.chat.get()));
      window->setProperty("person", QVariant::fromValue(person));
      window->setProperty("reply", QVariant::fromValue(reply));
      (void)now;
      // The reply's prose is drawn on the frame after its layout.
      QTest::qWait(800);
      (void)window->grabWindow();
      // The first grab, whose picture is thrown away, makes the window draw a frame; the one saved
      // comes after a further wait and has the prose in it.
      QTest::qWait(800);
      // The mode is part of the name, so the two rounds do not overwrite each other: two pictures
      // each, four in all.
      window->grabWindow().save(folder + QStringLiteral("/message-reply-%1.png").arg(mode));
      // The menu is made when the bubble first opens it.
      QQuickItem* bubble = findItem(window->contentItem(), QStringLiteral("bulle-m_1"));
      QVERIFY(bubble);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(bubble, &press);
      // Checked without waiting: the menu has to exist as soon as the key has been handled. The
      // wait after it is for its opening transition.
      QVERIFY(window->findChild<QObject*>(QStringLiteral("menu-message")));
      QTest::qWait(1000);
      window->grabWindow().save(folder + QStringLiteral("/message-bubble-menu-%1.png").arg(mode));
    }
    // The theme is shared by the whole program, so the light mode is set again once the pictures
    // are taken.
    tavro::ThemeController::instance()->setMode(QStringLiteral("light"));
  }
};

QTEST_MAIN(TestMessageViews)
#include "tst_message_views.moc"
