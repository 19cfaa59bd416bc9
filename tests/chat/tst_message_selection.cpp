// One selection across the message list, driven with the mouse offscreen: a
// drag from the middle of a reply into the next bubble copies the joined
// parts, Ctrl+C without a selection copies nothing, links and buttons keep
// their clicks, right-to-left text, select all over views not made yet, and
// the context menu. Under Xvfb with TAVRO_SCREENSHOT_DIR set, pictures of a
// selection over two messages (TAVRO_SCREENSHOT_THEME light or dark).

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStyleHints>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "markdown/span_text_item.h"
#include "platform/browser_readiness.h"
#include "chat/chat_testing.h"
#include "chat_screen/message_selection_controller.h"
#include "support/copied_texts.h"
#include "support/screen_fixture.h"
#include "util/clipboard.h"

using tavro::Json;
using tavro::SpanTextItem;
using tavro::test::findItem;

namespace {

const char* const kWindow = R"(
import QtQuick
import QtQuick.Controls
import Tavro
ThemedWindow {
    width: 1000
    height: 800
    visible: true
    property alias screen: screen
    ChatScreen { id: screen; anchors.fill: parent }
}
)";

Json message(const std::string& id, const std::string& role, const std::string& content) {
  return {{"id", id}, {"role", role}, {"content", content}, {"status", "complete"}};
}

// The chat screen with one conversation of the given messages open.
struct SelectionScreen {
  tavro::test::ChatFixture chat;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  tavro::test::CopiedTexts copied;
  QStringList& copies = copied.texts;

  explicit SelectionScreen(const Json& messages) {
    chat.svc.on("GET", "/api/conversations/c_sel",
                tavro::fake::Response::json(
                    {{"conversation", {{"id", "c_sel"}, {"title", "Selection"}}}, {"messages", messages}}));
    (void)tavro::test::finish(chat.chat->opener()->openConversation(QStringLiteral("c_sel")));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl(QStringLiteral("qrc:/test/SelectionWindow.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) qWarning("%s", qPrintable(component.errorString()));
    window->property("screen").value<QQuickItem*>()->setProperty("chat", QVariant::fromValue(chat.chat.get()));
    (void)QTest::qWaitForWindowExposed(window.get());
  }
  ~SelectionScreen() { window.reset(); }

  QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
  tavro::MessageSelectionController* selection() const {
    return window->findChild<tavro::MessageSelectionController*>();
  }
  /// The span texts of a reply, top to bottom.
  QList<SpanTextItem*> spans(const QString& key) const {
    QList<SpanTextItem*> out;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
      if (auto* span = qobject_cast<SpanTextItem*>(at)) out << span;
      for (QQuickItem* child : at->childItems()) walk(child);
    };
    if (QQuickItem* answer = item(QStringLiteral("answer-") + key)) walk(answer);
    std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) {
      return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
    });
    return out;
  }
  /// Waits for a reply's prose to show whole (it may be revealed
  /// progressively), then for the view to stand still.
  bool shows(const QString& key, const QStringList& paragraphs) const {
    return QTest::qWaitFor(
               [&] {
                 QStringList texts;
                 for (SpanTextItem* span : spans(key)) texts << span->content().text();
                 return texts == paragraphs;
               },
               tavro::test::waitLimit(tavro::test::kDefaultWaitMs)) &&
           settled();
  }
  /// Waits until nothing is left to lay out and the list's rows stay where
  /// they were over a few looks. The list keeps its end in view while its
  /// rows take their heights, so rows move for some frames after their texts
  /// show, and a press aimed before that lands elsewhere.
  bool settled() const {
    QList<QRectF> last;
    int still = 0;
    return QTest::qWaitFor(
        [&] {
          QList<QRectF> now;
          if (QQuickItem* list = findList(window->contentItem())) {
            now << QRectF(list->property("contentX").toReal(), list->property("contentY").toReal(),
                          list->property("contentWidth").toReal(), list->property("contentHeight").toReal());
            if (list->property("moving").toBool()) now << QRectF(-1, -1, -1, -1);
            const auto* flickable = qobject_cast<QQuickItem*>(list->property("contentItem").value<QObject*>());
            if (flickable)
              for (QQuickItem* row : flickable->childItems()) now << row->mapRectToScene(row->boundingRect());
          }
          const bool same = !QQuickTest::qIsPolishScheduled(window.get()) && now == last && !now.isEmpty();
          still = same ? still + 1 : 0;
          last = now;
          return still >= 3;
        },
        tavro::test::waitLimit(tavro::test::kDefaultWaitMs));
  }
  static QQuickItem* findList(QQuickItem* at) {
    if (at->objectName().startsWith(QLatin1String("fil-"))) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = findList(child)) return found;
    return nullptr;
  }
  /// Just before the cursor position `position` of a TextEdit, on its line.
  static QPointF before(QQuickItem* edit, int position) {
    QRectF cursor;
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, cursor), Q_ARG(int, position));
    return {cursor.x() - 1, cursor.center().y()};
  }
  static QPoint at(QQuickItem* item, QPointF local) { return item->mapToScene(local).toPoint(); }
  void drag(QPoint from, QPoint to) {
    // Apart from the last click, so it is no double click.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 10);
    QTest::mouseMove(window.get(), (from + to) / 2);
    QTest::mouseMove(window.get(), to);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, to);
  }
  void copyKeys() { QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier); }
};

const Json kTwoTurns = Json::array({
    message("m_1", "user", "First question"),
    message("m_2", "assistant", "Alpha beta gamma.\n\nSee [the guide](https://example.com/guide) today."),
    message("m_3", "user", "Thanks a lot"),
    message("m_4", "assistant", "You are welcome."),
});

}  // namespace

class TestMessageSelection : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::test::AppContext> app_;

 private slots:
  void initTestCase() {
    tavro::markBrowserUnavailable();
    app_ = std::make_unique<tavro::test::AppContext>();
  }

  void aDragFromAReplyIntoTheNextBubbleCopiesBothParts() {
    SelectionScreen s(kTwoTurns);
    QVERIFY(s.shows(QStringLiteral("m_2"), {QStringLiteral("Alpha beta gamma."), QStringLiteral("See the guide today.")}));
    SpanTextItem* first = s.spans(QStringLiteral("m_2")).first();
    QQuickItem* bubble = s.item(QStringLiteral("bulle-texte-m_3"));
    QVERIFY(bubble);
    const QFontMetricsF prose(first->font());
    s.drag(s.at(first, {prose.horizontalAdvance(QStringLiteral("Alpha beta ")), first->height() / 2}),
           s.at(bubble, SelectionScreen::before(bubble, 6)));
    QCOMPARE(first->selectedText(), QStringLiteral("gamma."));
    QCOMPARE(bubble->property("selectedText").toString(), QStringLiteral("Thanks"));
    // The person's first message and the last reply stay out of it.
    QVERIFY(s.item(QStringLiteral("bulle-texte-m_1"))->property("selectedText").toString().isEmpty());
    QVERIFY(s.spans(QStringLiteral("m_4")).first()->selectedText().isEmpty());
    QVERIFY(s.selection()->hasSelection());
    s.copyKeys();
    QCOMPARE(s.copies, QStringList{QStringLiteral("gamma.\nSee the guide today.\n\nThanks")});

    // Dragging back up past the anchor selects the other way.
    QVERIFY(s.settled());
    s.drag(s.at(bubble, SelectionScreen::before(bubble, 6)),
           s.at(first, {-30, first->height() / 2}));
    s.copyKeys();
    QCOMPARE(s.copies.last(), QStringLiteral("Alpha beta gamma.\nSee the guide today.\n\nThanks"));

    // A click elsewhere clears it, and Ctrl+C then copies nothing.
    QVERIFY(s.settled());
    QTest::mouseClick(s.window.get(), Qt::LeftButton, {}, s.at(s.spans(QStringLiteral("m_4")).first(), {2, 2}));
    QVERIFY(!s.selection()->hasSelection());
    QVERIFY(first->selectedText().isEmpty());
    s.copies.clear();
    s.copyKeys();
    QVERIFY(s.copies.isEmpty());
  }

  void nothingSelectedCopiesNothing() {
    SelectionScreen s(kTwoTurns);
    QTRY_VERIFY(s.item(QStringLiteral("bulle-texte-m_1")));
    QVERIFY(s.settled());
    QTest::mouseClick(s.window.get(), Qt::LeftButton, {}, s.at(s.item(QStringLiteral("bulle-texte-m_1")), {4, 4}));
    s.copyKeys();
    QVERIFY(s.copies.isEmpty());
    QVERIFY(s.selection()->selectedText().isEmpty());
  }

  // A link and a button under the selection layer still take their clicks.
  void linksAndButtonsStillReact() {
    SelectionScreen s(kTwoTurns);
    QVERIFY(s.shows(QStringLiteral("m_2"), {QStringLiteral("Alpha beta gamma."), QStringLiteral("See the guide today.")}));
    SpanTextItem* line = s.spans(QStringLiteral("m_2")).last();
    const QFontMetricsF metrics(line->font());
    const double link = metrics.horizontalAdvance(QStringLiteral("See th"));
    QVERIFY(line->linkAt({link, line->height() / 2}));
    QTest::mousePress(s.window.get(), Qt::LeftButton, {}, s.at(line, {link, line->height() / 2}));
    QTest::mouseRelease(s.window.get(), Qt::LeftButton, {}, s.at(line, {link, line->height() / 2}));
    QTRY_COMPARE(s.copies, QStringList{QStringLiteral("https://example.com/guide")});
    QVERIFY(!s.selection()->hasSelection());

    QQuickItem* copy = findItem(s.item(QStringLiteral("message-m_4")), QStringLiteral("copier-reponse"));
    QVERIFY(copy && copy->isVisible());
    QVERIFY(s.settled());
    QTest::mouseClick(s.window.get(), Qt::LeftButton, {}, s.at(copy, {copy->width() / 2, copy->height() / 2}));
    QTRY_COMPARE(s.copies.size(), 2);
    QCOMPARE(s.copies.last(), QStringLiteral("You are welcome."));
  }

  void rightToLeftText() {
    SelectionScreen s(Json::array({message("m_1", "user", "سؤال"),
                                   message("m_2", "assistant", "مرحبا بالعالم"),
                                   message("m_3", "user", "شكرا جزيلا")}));
    QVERIFY(s.shows(QStringLiteral("m_2"), {QStringLiteral("مرحبا بالعالم")}));
    SpanTextItem* reply = s.spans(QStringLiteral("m_2")).first();
    QVERIFY(reply->rightToLeft() || reply->horizontalAlignment() == 0);
    // From just after the first word (its start is at the right edge) to
    // the foot of the next bubble: the rest of the reply and all the bubble.
    const double firstWord = QFontMetricsF(reply->font()).horizontalAdvance(QStringLiteral("مرحبا "));
    const double right = reply->mapFromItem(reply, QPointF(reply->width(), 0)).x();
    QQuickItem* bubble = s.item(QStringLiteral("bulle-m_3"));
    QVERIFY(bubble);
    s.drag(s.at(reply, {right - firstWord, reply->height() / 2}), s.at(bubble, {bubble->width() / 2, bubble->height() - 3}));
    QCOMPARE(reply->selectedText(), QStringLiteral("بالعالم"));
    s.copyKeys();
    QCOMPARE(s.copies, QStringList{QStringLiteral("بالعالم\n\nشكرا جزيلا")});
  }

  // Select all takes every message, also those whose views are not made;
  // the context menu offers it too, and Copy only with a selection.
  void selectAllTakesMessagesOffScreen() {
    Json messages = Json::array();
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
      const std::string n = std::to_string(i);
      messages.push_back(message("u_" + n, "user", "Question " + n));
      messages.push_back(message("a_" + n, "assistant", "**Answer** " + n + ".\n\n```\ncode " + n + "\n```"));
      expected << QStringLiteral("Question %1").arg(i) << QStringLiteral("Answer %1.\ncode %1").arg(i);
    }
    SelectionScreen s(messages);
    QTRY_VERIFY(s.item(QStringLiteral("message-a_39")));
    QQuickItem* list = s.item(QStringLiteral("fil-c_sel"));
    QVERIFY(list);
    QTRY_VERIFY(list->property("contentHeight").toDouble() > 4 * 800);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // Far above: no view now (the list keeps its current row, the first, made).
    QTRY_VERIFY(!s.item(QStringLiteral("message-a_0")) && !s.item(QStringLiteral("message-u_1")));

    QQuickItem* zone = s.item(QStringLiteral("selection-zone"));
    QVERIFY(zone);
    // On a reply (a bubble has its own menu).
    QTRY_VERIFY(!s.spans(QStringLiteral("a_39")).isEmpty());
    QVERIFY(s.settled());
    const QPoint inside = s.at(s.spans(QStringLiteral("a_39")).first(), {2, 2});
    QTest::mouseClick(s.window.get(), Qt::RightButton, {}, inside);
    QObject* menu = s.window->findChild<QObject*>(QStringLiteral("menu-selection"));
    QTRY_VERIFY(menu && menu->property("visible").toBool());
    QQuickItem* copyItem = nullptr;
    QQuickItem* allItem = nullptr;
    for (QQuickItem* candidate : s.window->findChildren<QQuickItem*>()) {
      if (candidate->objectName() == QLatin1String("selection-copier")) copyItem = candidate;
      if (candidate->objectName() == QLatin1String("selection-tout")) allItem = candidate;
    }
    QVERIFY(copyItem && allItem);
    QVERIFY(!copyItem->isEnabled());
    QCOMPARE(allItem->property("label").toString(), QStringLiteral("Select all"));
    QMetaObject::invokeMethod(allItem, "clicked");
    QTRY_VERIFY(s.selection()->hasSelection());
    QMetaObject::invokeMethod(menu, "close");
    QTRY_VERIFY(!menu->property("visible").toBool());
    zone->forceActiveFocus();
    s.copyKeys();
    QCOMPARE(s.copies, QStringList{expected.join(QStringLiteral("\n\n"))});
    // A view made again on the way up shows its part.
    list->setProperty("atEnd", false);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QVERIFY(QTest::qWaitFor([&] {
      QQuickItem* bubble = s.item(QStringLiteral("bulle-texte-u_1"));
      return bubble && bubble->property("selectedText").toString() == QLatin1String("Question 1");
    }));
  }

  // Under Xvfb with TAVRO_SCREENSHOT_DIR set: a selection over two messages.
  void screenshot() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR is not set");
    const QString mode = qEnvironmentVariable("TAVRO_SCREENSHOT_THEME", QStringLiteral("light"));
    tavro::ThemeController::instance()->setMode(mode);
    SelectionScreen s(kTwoTurns);
    s.window->resize(760, 520);
    QVERIFY(s.shows(QStringLiteral("m_2"), {QStringLiteral("Alpha beta gamma."), QStringLiteral("See the guide today.")}));
    QTest::qWait(300);
    SpanTextItem* first = s.spans(QStringLiteral("m_2")).first();
    QQuickItem* bubble = s.item(QStringLiteral("bulle-texte-m_3"));
    const QFontMetricsF prose(first->font());
    s.drag(s.at(first, {prose.horizontalAdvance(QStringLiteral("Alpha beta ")), first->height() / 2}),
           s.at(bubble, SelectionScreen::before(bubble, 6)));
    QTest::qWait(300);
    QVERIFY(s.window->grabWindow().save(QDir(folder).filePath(QStringLiteral("message-selection-%1.png").arg(mode))));
    tavro::ThemeController::instance()->setMode(QStringLiteral("auto"));
  }
};

QTEST_MAIN(TestMessageSelection)
#include "tst_message_selection.moc"
