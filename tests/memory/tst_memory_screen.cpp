// The memory screen's state over a signed-in demo session: loading newest
// first, deletions put back on a refusal, the dialog's length, the switch
// and the reload that a memory event in the chat brings; on screen, a
// memory's menu at its button.
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "chat/chat_controller.h"
#include "l10n/app_localizations.h"
#include "api/memory_api.h"
#include "memory/memory_controller.h"
#include "support/notice_spy.h"
#include "support/qml_window.h"
#include "support/screen_fixture.h"
#include "support/screen_test.h"

using namespace tavro;

namespace {

// A signed-in session with the chat and memory controllers built on it. The memory controller
// borrows the chat's replies and conversations, so `chat` must exist before `screen` is wired and
// must outlive it.
struct MemoryFixture : test::SessionFixture {
  std::unique_ptr<ChatController> chat;
  std::unique_ptr<MemoryController> screen;

  explicit MemoryFixture(const std::function<void(fake::FakeService&)>& script = {}) {
    // The script runs before the login, so its routes are in place before this fixture sends its
    // first request.
    if (script) script(svc);
    (void)test::finish(session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {}));
    chat = std::make_unique<ChatController>(*api, nullptr, false, prefs);
    screen = std::make_unique<MemoryController>();
    screen->setReplies(chat->replies());
    screen->setConversations(chat->conversations());
    screen->setSession(session.get());
  }
  ~MemoryFixture() {
    // The screen goes first because it was given pointers into the chat. Resetting both here keeps
    // that order even if the members above are reordered.
    screen.reset();
    chat.reset();
  }
  // The texts in the order of the tile model, so a comparison checks the sorting as well as the
  // content.
  QStringList contents() const {
    QStringList out;
    for (const Memory& m : screen->tiles()->records()) out << m.content();
    return out;
  }
  size_t listReads() const { return svc.requestsTo("/api/memories").size(); }
};

}  // namespace

class TestMemoryScreen : public test::ScreenTest {
  Q_OBJECT

 public:
  // English is fixed because the tests compare headings and failure messages word for word.
  TestMemoryScreen() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  // A memory's "⋯" opens its menu right under the button, its end edge on
  // the button's, over a window it does not dim, in both directions; its
  // rows act on that memory.
  void menuOpensAtItsButton_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << QStringLiteral("en");
    QTest::newRow("right to left") << QStringLiteral("ar");
  }
  void menuOpensAtItsButton() {
    QFETCH(QString, language);
    app_->locale.select(language);
    // A failed QVERIFY returns from the function at once. The guard still puts English back then,
    // so an Arabic row can't change the wording later tests expect.
    const auto restore = qScopeGuard([this] { app_->locale.select(QStringLiteral("en")); });
    MemoryFixture f;
    // Declared after the fixture, so the window is destroyed before the controllers its properties
    // point to.
    test::QmlWindow w(test::themedWindow(1100, 800, R"(
        property ChatController chat
        property SessionController session
        MemoryScreen { anchors.fill: parent; conversations: window.chat.conversations; replies: window.chat.replies; session: window.session }
    )", "import Tavro.Memory\n"), {{QStringLiteral("chat"), QVariant::fromValue(f.chat.get())},
          {QStringLiteral("session"), QVariant::fromValue(f.session.get())}});
    QVERIFY2(w.exposed(), qPrintable(w.error));
    QQuickItem* button = nullptr;
    // The tiles exist only once the list has been answered, so the whole search is repeated until
    // a button turns up.
    QTRY_VERIFY([&] {
      // A depth-first search by name prefix that takes the first visible match. It is a
      // std::function because the lambda has to call itself by name.
      std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* at) -> QQuickItem* {
        if (at->objectName().startsWith(QLatin1String("souvenir-options-")) && at->isVisible()) return at;
        for (QQuickItem* child : at->childItems())
          if (QQuickItem* found = find(child)) return found;
        return nullptr;
      };
      button = find(w.window->contentItem());
      return button != nullptr;
    }());
    // A pending polish could still move the button. Measuring before it is done would give a stale
    // place for both the click and the edge checks.
    QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(w.window.get()));
    auto* menu = w.window->findChild<QObject*>(QStringLiteral("souvenir-menu"));
    QVERIFY(menu);
    const QRectF at = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    QTest::mouseClick(w.window.get(), Qt::LeftButton, Qt::NoModifier, at.center().toPoint());
    QTRY_VERIFY(menu->property("opened").toBool());
    QVERIFY(!menu->property("dim").toBool());
    // Where the menu shows, in the window.
    auto* surface = menu->property("background").value<QQuickItem*>();
    QVERIFY(surface);
    // The menu is a popup and not an item, so its place on screen is measured through its
    // background item.
    const QRectF box = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
    const qreal x = box.x(), y = box.y(), width = box.width();
    // The gap may be 0 to 8 pixels: with the button's bottom at 140, the menu's top may lie from
    // 140 to 148.
    QVERIFY2(y >= at.bottom() && y - at.bottom() <= 8, qPrintable(QString::number(y - at.bottom())));
    // The end edge is the left one in Arabic and the right one in English. For example, a menu at
    // x 900 and 180 wide fits a button whose right edge is at 1080, give or take one pixel.
    if (language == QLatin1String("ar")) QVERIFY2(qAbs(x - at.left()) <= 1, qPrintable(QString::number(x - at.left())));
    else QVERIFY2(qAbs(x + width - at.right()) <= 1, qPrintable(QString::number(x + width - at.right())));

    // "Edit" opens the memory's text; the menu is gone.
    const QString id = button->objectName().mid(QStringLiteral("souvenir-options-").size());
    QVERIFY(test::clickItem(w.window->contentItem(), QStringLiteral("souvenir-modifier")));
    QTRY_VERIFY(!menu->property("visible").toBool());
    QQuickItem* field = w.item(QStringLiteral("souvenir-texte"));
    QVERIFY(field);
    QTRY_VERIFY(field->isVisible());
    auto* screen = w.window->findChild<MemoryController*>();
    QVERIFY(screen);
    // The id is the button's name without its prefix, so "souvenir-options-mem_2" gives "mem_2".
    // Comparing with that memory's text shows that the menu acted on the tile it was opened from.
    QCOMPARE(field->property("text").toString(), screen->contentOf(id));
  }

  void loadsNewestFirstAndReloadsOnAMemoryEvent() {
    MemoryFixture f;
    QCOMPARE(f.screen->heading(), QStringLiteral("No memories"));
    f.screen->start();
    // Progress is set within start() itself; the list comes later, while QTRY_COMPARE runs the
    // event loop.
    QCOMPARE(f.screen->body(), MemoryController::Body::Progress);
    QTRY_COMPARE(f.screen->body(), MemoryController::Body::List);
    QCOMPARE(f.contents(), (QStringList{"Tient un café à Lyon.", "Préfère les réponses courtes."}));
    QCOMPARE(f.screen->heading(), QStringLiteral("2 memories"));

    // A reply saved a memory: the open page reloads without progress.
    QVERIFY(test::finish(MemoryApi(*f.api).createMemory(QStringLiteral("Joue du piano."))).value);
    // Each view change records the body, since a brief return to Progress would be over before a
    // check at the end could see it.
    QList<MemoryController::Body> bodies;
    connect(f.screen.get(), &MemoryController::viewChanged, this, [&] { bodies << f.screen->body(); });
    // The memory was created straight through the API, so this signal is what tells the screen to
    // read the list again.
    emit f.chat->replies()->memoryChanged();
    QTRY_COMPARE(f.contents().size(), 3);
    QVERIFY(!bodies.contains(MemoryController::Body::Progress));
    QCOMPARE(f.contents().front(), QStringLiteral("Joue du piano."));
  }

  void failedDeletePutsTheMemoryBackAndNamesIt() {
    // Both routes refuse: the first serves the single deletion, the second the clearing of all
    // memories.
    MemoryFixture f([](fake::FakeService& svc) {
      svc.on("DELETE", "/api/memories/mem_2", fake::Response::error(500, "boom", "Boom"));
      svc.on("DELETE", "/api/memories", fake::Response::error(500, "boom", "Boom"));
    });
    test::NoticeSpy notices;
    f.screen->start();
    QTRY_COMPARE(f.screen->body(), MemoryController::Body::List);
    const QStringList before = f.contents();
    f.screen->remove(QStringLiteral("mem_2"));
    QCOMPARE(f.contents(), QStringList{"Préfère les réponses courtes."});  // gone at once
    QTRY_COMPARE(notices.failures.size(), 1);
    // The whole list is compared, so the memory has to return to its old place and not just
    // reappear.
    QCOMPARE(f.contents(), before);
    const QString text = notices.failures.front().message();
    QVERIFY2(text.contains(QStringLiteral("Tient un café à Lyon.")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("conversation")));

    f.screen->clearAll();
    // The spy keeps earlier notices, so the second failure brings the count to 2.
    QTRY_COMPARE(notices.failures.size(), 2);
    QVERIFY(notices.failures.back().message().startsWith(QStringLiteral("The memories could not be deleted.")));
    QCOMPARE(f.contents(), before);
  }

  void addEditAndClear() {
    MemoryFixture f;
    f.screen->start();
    QTRY_COMPARE(f.screen->body(), MemoryController::Body::List);
    // Blank text adds nothing: the two demo memories and the one real addition below make the 3
    // expected.
    f.screen->add(QStringLiteral("   "));
    f.screen->edit(QStringLiteral("mem_1"), QStringLiteral("Préfère les réponses courtes."));
    f.screen->add(QStringLiteral("  Aime le thé. "));
    QTRY_COMPARE(f.contents().size(), 3);
    QCOMPARE(f.contents().front(), QStringLiteral("Aime le thé."));
    // Checked after the later add has finished, which leaves a wrongly sent edit time to reach the
    // service.
    QCOMPARE(f.svc.requestsTo("/api/memories/mem_1").size(), size_t(0));  // unchanged: nothing sent
    f.screen->edit(QStringLiteral("mem_1"), QStringLiteral("Préfère les réponses longues."));
    QTRY_VERIFY(f.contents().contains(QStringLiteral("Préfère les réponses longues.")));
    f.screen->clearAll();
    QTRY_COMPARE(f.screen->body(), MemoryController::Body::Empty);
    QVERIFY(!f.screen->hasItems());
  }

  void dialogLengthFollowsTheServiceLimit() {
    MemoryFixture f([](fake::FakeService& svc) {
      svc.on("GET", "/api/ai/features", fake::Response::json({{"limits", {{"memory_max_chars", 1200}}}}));
    });
    // 500 holds until the service's features have been read; the scripted limit of 1200 then
    // replaces it.
    QCOMPARE(f.screen->maxLength(), 500);
    QSignalSpy changed(f.screen.get(), &MemoryController::maxLengthChanged);
    QVERIFY(test::finish(f.chat->conversations()->loadFeatures()).value);
    QCOMPARE(f.screen->maxLength(), 1200);
    QVERIFY(!changed.isEmpty());
  }

  // Without the capability there is no switch and memory counts as on; once
  // the account reports it off, the switch shows it off.
  void switchFollowsTheAccount() {
    MemoryFixture f;
    QVERIFY(!f.screen->switchShown());
    QVERIFY(f.screen->memoryEnabled());
    f.screen->setEnabled(false);
    // The change is under way as soon as setEnabled() returns, and the account's answer ends it.
    QVERIFY(f.screen->switching());
    QTRY_VERIFY(!f.screen->switching());
    QVERIFY(f.screen->switchShown());
    QVERIFY(!f.screen->memoryEnabled());
    const std::vector<fake::Request> patches = f.svc.requestsTo("/api/me");
    // Other requests may go to the same path, so one PATCH with exactly this body is looked for
    // among them.
    QVERIFY(std::any_of(patches.begin(), patches.end(), [](const fake::Request& r) {
      return r.method == "PATCH" && r.body == R"({"capabilities":{"memory":false}})";
    }));
  }

  void leavesWhenTheSessionEnds() {
    MemoryFixture f;
    // The spy is attached before the logout so that a signal sent during it is counted.
    QSignalSpy leave(f.screen.get(), &MemoryController::leave);
    QVERIFY(test::finish(f.session->logout()).value);
    QVERIFY(!leave.isEmpty());
  }
};

TAVRO_APP_TEST_MAIN(TestMemoryScreen)
#include "tst_memory_screen.moc"
