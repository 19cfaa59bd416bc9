// The memory page's tiles over answers no service should send: a memory of a
// megabyte without a space lays out its start only (it held the program for
// a minute), its controls show, and the edit dialog gets no more than it keeps.

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "chat/chat_controller.h"
#include "memory/memory_controller.h"
#include "support/qml_window.h"
#include "support/screen_test.h"
#include "util/bounded_text.h"

using namespace tavro;

namespace {

// The texts laid out under `item`, by content.
QStringList textsUnder(QQuickItem* item) {
  QStringList texts;
  if (item->inherits("QQuickText")) texts << item->property("text").toString();
  for (QQuickItem* child : item->childItems()) texts << textsUnder(child);
  return texts;
}

}  // namespace

class TestMemoryTiles : public test::ScreenTest {
  Q_OBJECT

 private slots:
  void aMegabyteMemoryLaysOutItsStart() {
    const std::string huge(1024 * 1024, 'x');
    test::SessionFixture f;
    f.svc.on("GET", "/api/memories",
             fake::Response::json({{"memories", fake::Json::array({{{"id", "m_huge"}, {"content", huge}},
                                                                   {{"id", "m_bidi"}, {"content", "Lit \xE2\x80\xAE" "fdp.exe"}}})}}));
    (void)test::finish(f.session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {}));
    ChatController chat(*f.api, nullptr, false, f.prefs);
    test::QmlWindow w(test::themedWindow(720, 900, R"(
        property ChatController chat
        property SessionController session
        MemoryScreen { anchors.fill: parent; conversations: window.chat.conversations; replies: window.chat.replies; session: window.session }
    )", "import Tavro.Memory\n"), {{QStringLiteral("chat"), QVariant::fromValue(&chat)}, {QStringLiteral("session"), QVariant::fromValue(f.session.get())}});
    QVERIFY2(w.exposed(), qPrintable(w.error));
    QTRY_VERIFY(w.item(QStringLiteral("souvenir-m_huge")));
    QTRY_VERIFY(w.item(QStringLiteral("souvenir-m_bidi")));

    qsizetype longest = 0;
    for (const QString& text : textsUnder(w.item(QStringLiteral("souvenir-m_huge")))) longest = std::max(longest, text.size());
    QCOMPARE(longest, kShownTextChars + 1);
    QVERIFY(textsUnder(w.item(QStringLiteral("souvenir-m_bidi"))).contains(QStringLiteral("Lit \\u202Efdp.exe")));

    // The dialog gets what it keeps, not a megabyte to lay out first.
    auto* memories = w.item(QStringLiteral("ecran-memoire"))->property("controller").value<MemoryController*>();
    QVERIFY(memories);
    QCOMPARE(memories->contentOf(QStringLiteral("m_huge")).size(), memories->maxLength());
    QCOMPARE(memories->contentOf(QStringLiteral("m_bidi")), QString::fromUtf8("Lit \xE2\x80\xAE" "fdp.exe"));

    // docs/screenshots: the cut memory and the one whose override shows.
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
      QTest::qWait(400);
      QVERIFY(w.window->grabWindow().save(QDir(folder).filePath(QStringLiteral("memory-long-and-override.png"))));
    }
  }
};

TAVRO_APP_TEST_MAIN(TestMemoryTiles)
#include "tst_memory_tiles.moc"
