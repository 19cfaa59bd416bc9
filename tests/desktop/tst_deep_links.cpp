// Program links: the grammar as a table (kinds, slots, whether the window
// comes forward), the prompt and id rules, the slots' replacement, and a
// handler that starts once.

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "desktop/conversation_links.h"
#include "desktop/deep_links.h"
#include "desktop/prompt_links.h"
#include "platform/desktop_window.h"
#include "desktop/link_channel.h"
#include "util/preferences.h"
#include "organizations/organization_links.h"
#include "support/api_test_support.h"
#include "desktop/fake_window_manager.h"

using namespace tavro;

namespace {

// Exactly 26 characters, ten digits and the letters a to p. The tables cut it to 25 or add one to
// make 27, and both lengths are refused as conversation ids.
const QString kId = QStringLiteral("0123456789abcdefghijklmnop");  // 26

// Joins whole pieces, so a character that takes two UTF-16 units is repeated intact: 4001 smiles
// give a string of 8002 units.
QString repeated(const QString& piece, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

// The link slots, the link channel and the desktop window are process-wide, so rows and test
// functions share them. State is therefore emptied before use, and the raise counter is read as a
// difference.
class TestDeepLinks : public QObject {
  Q_OBJECT

  MemoryPreferences prefs_;
  // The desktop window takes over the fake manager in initTestCase, so this pointer only watches
  // it. It turns null if the manager is destroyed, where a plain pointer would dangle.
  QPointer<test::FakeWindowManager> window_;

  // Taking a pending value also empties its slot, so the returned links are dropped on purpose.
  // Without this, a row expecting "-" would see the link left by the row before.
  void clearSlots() {
    (void)ConversationLinks::instance()->take();
    (void)PromptLinks::instance()->take();
    OrganizationLinks::clearInvite();
  }

 private slots:
  void initTestCase() {
    auto manager = std::make_unique<test::FakeWindowManager>();
    // Has to be read before the move below, which leaves the unique_ptr empty.
    window_ = manager.get();
    (void)test::finish(DesktopWindow::init(prefs_, std::move(manager)));
    QVERIFY(DesktopWindow::instance());
    DeepLinks::start();
    // The repeated call is deliberate: if it subscribed a second handler, each raising link would
    // bring the window forward twice and the count in handles would be 2 instead of 1.
    DeepLinks::start();
  }

  // Each link as the stream delivers it: what lands in which slot, and
  // whether the window comes forward.
  void handles_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("conversation");  // "-" for none
    QTest::addColumn<QString>("prompt");        // "-" for none
    QTest::addColumn<QString>("invite");        // "" for none
    QTest::addColumn<bool>("raised");
    const QString none = QStringLiteral("-");
    QTest::newRow("conversation") << "tavro://conversation/" + kId << kId << none << "" << true;
    // The empty segment is skipped, the id is lowered to match kId, and the segment after it is
    // ignored.
    QTest::newRow("capitals, empty segments before, more after")
        << "TAVRO://Conversation//0123456789ABCDEFGHIJKLMNOP/messages" << kId << none << "" << true;
    // A malformed id fills no slot, yet the link still has the program's own scheme and a plain
    // host, so the window comes forward.
    QTest::newRow("id of 25") << "tavro://conversation/" + kId.left(25) << none << none << "" << true;
    QTest::newRow("id of 27") << "tavro://conversation/" + kId + "q" << none << none << "" << true;
    QTest::newRow("id with a dash") << "tavro://conversation/" + kId.left(25) + "-" << none << none << "" << true;
    // The escapes %C3%A0 are the UTF-8 bytes of one letter, à, and the blank from the last %20 is
    // trimmed.
    QTest::newRow("prompt") << "tavro://new?prompt=Plan%20a%20trip%20%C3%A0%20Paris%20" << none
                            << QStringLiteral("Plan a trip à Paris") << "" << true;
    QTest::newRow("no prompt: empty") << "tavro://new" << none << "" << "" << true;
    // %E2%80%AE decodes to U+202E, the right-to-left override. It goes together with the NUL and
    // the escape, which leaves "invoice" and "txt.exe" joined.
    QTest::newRow("prompt with NUL, escape and an override")
        << "tavro://new?prompt=invoice%00%1B%E2%80%AEtxt.exe" << none << QStringLiteral("invoicetxt.exe") << ""
        << true;
    // A token in the path wins over one in the query: zzzzzzzz is not stored.
    QTest::newRow("invite in the path") << "tavro://invite/abc_DEF-123?token=zzzzzzzz" << none << none << "abc_DEF-123"
                                        << true;
    QTest::newRow("invite in the query") << "tavro://invite?token=abcdef" << none << none << "abcdef" << true;
    // A path segment that is present but invalid is not made up for by the query, so the good
    // token there stays unused.
    QTest::newRow("bad invite path, good query") << "tavro://invite/ab?token=abcdefgh" << none << none << "" << true;
    // Callback links touch neither the slots nor the window.
    QTest::newRow("auth") << "tavro://auth/callback?code=1" << none << none << "" << false;
    QTest::newRow("connectors") << "tavro://connectors/callback" << none << none << "" << false;
    QTest::newRow("other host") << "tavro://settings" << none << none << "" << true;
    QTest::newRow("other scheme") << "https://conversation/" + kId << none << none << "" << false;
    QTest::newRow("unreadable") << "tavro://con versation/%zz" << none << none << "" << false;
  }
  void handles() {
    QFETCH(QString, link);
    QFETCH(QString, conversation);
    QFETCH(QString, prompt);
    QFETCH(QString, invite);
    QFETCH(bool, raised);
    clearSlots();
    // The counter keeps growing over the rows, so only its increase during this delivery says
    // anything about this link.
    const int raisedBefore = window_->raised;
    LinkChannel::instance()->deliver(link);
    // Looks at the slot without emptying it. No event loop runs after the delivery, so the handler
    // must have filled the slot before deliver returned.
    QCOMPARE(ConversationLinks::instance()->pending().value_or(QStringLiteral("-")), conversation);
    QCOMPARE(PromptLinks::instance()->pending().value_or(QStringLiteral("-")), prompt);
    QCOMPARE(OrganizationLinks::instance()->pendingInviteText(), invite);
    // Each link is handled once, though start was called twice.
    QCOMPARE(window_->raised - raisedBefore, raised ? 1 : 0);
  }

  void parses_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("kind");  // -1: not ours
    QTest::newRow("conversation") << "tavro://conversation/" + kId << int(DeepLinkKind::conversation);
    // A known host with a bad argument falls back to the plain open kind rather than to no kind at
    // all; -1 is left for foreign schemes.
    QTest::newRow("bad id") << "tavro://conversation/x" << int(DeepLinkKind::open);
    QTest::newRow("new with anything") << "tavro://NEW/whatever?x=1" << int(DeepLinkKind::newConversation);
    QTest::newRow("invite") << "tavro://invite/abcdef" << int(DeepLinkKind::invite);
    QTest::newRow("bad invite") << "tavro://invite/a%20b" << int(DeepLinkKind::open);
    QTest::newRow("auth") << "Tavro://AUTH" << int(DeepLinkKind::authCallback);
    QTest::newRow("bare") << "tavro:" << int(DeepLinkKind::open);
    QTest::newRow("other scheme") << "mailto:a@b.c" << -1;
  }
  void parses() {
    QFETCH(QString, link);
    QFETCH(int, kind);
    const auto parsed = parseDeepLink(QUrl(link));
    QCOMPARE(parsed ? int(*parsed) : -1, kind);
  }

  void cleansPrompts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString smile = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("trimmed") << "  hello \n" << "hello";
    QTest::newRow("4000 kept whole") << repeated("a", 4000) << repeated("a", 4000);
    QTest::newRow("4001 cut to 4000") << repeated("a", 4001) << repeated("a", 4000);
    // The limit counts code points, not UTF-16 units: 4000 smiles are 8000 units and all stay.
    // Counting units would keep just 2000 of them.
    QTest::newRow("outside the basic plane counts one") << repeated(smile, 4001) << repeated(smile, 4000);
    // 3998 letters, two blanks and "b" make 4001. The cut removes the "b" and exposes the blanks,
    // so trimming has to happen after the cut as well.
    QTest::newRow("whitespace at the cut") << repeated("a", 3998) + "  b" << repeated("a", 3998);
    // A null string is the sign for "no prompt": cleansPrompts turns it into an empty optional,
    // and the result is still an empty text.
    QTest::newRow("nothing") << QString() << "";
    // Characters that hide or reorder text are dropped; line breaks, tabs,
    // joiners and right-to-left letters stay.
    QTest::newRow("NUL and escape") << QStringLiteral("red") + QChar(0) + QChar(0x1B) + "[31mtext"
                                    << "red[31mtext";
    QTest::newRow("C1 controls and DEL") << QStringLiteral("a\u0085b\u007Fc\u009Bd") << "abcd";
    QTest::newRow("right-to-left override") << QStringLiteral("invoice\u202Etxt.exe") << "invoicetxt.exe";
    QTest::newRow("embeddings, isolates and marks")
        << QStringLiteral("a\u202Ab\u202Cc\u2066d\u2069e\u200Ef\u200Fg\u061Ch") << "abcdefgh";
    // The pair \r\n becomes one line break, not two.
    QTest::newRow("line breaks and tabs stay") << QStringLiteral("first\r\nsecond\tthird")
                                               << QStringLiteral("first\nsecond\tthird");
    QTest::newRow("separators become line breaks") << QStringLiteral("one\u2028two\u2029three")
                                                   << QStringLiteral("one\ntwo\nthree");
    // The marks have to go before the trimming, since they shield the blanks at both ends from it.
    QTest::newRow("marks around blanks, then trimmed") << QStringLiteral("\u202E  hi  \u202C") << "hi";
    QTest::newRow("Arabic and a joined emoji kept")
        << QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \U0001F469\u200D\U0001F4BB")
        << QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \U0001F469\u200D\U0001F4BB");
    // Cutting first would count the ten overrides and leave 3990 letters; dropping them first
    // leaves the full 4000.
    QTest::newRow("dropped before the count") << repeated(QStringLiteral("\u202E"), 10) + repeated("a", 4001)
                                              << repeated("a", 4000);
  }
  void cleansPrompts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(cleanPrompt(text.isNull() ? std::nullopt : std::optional<QString>(text)), expected);
  }

  // A newer link of a kind replaces the older one; an invalid one changes nothing.
  void slotsKeepTheLatest() {
    clearSlots();
    // Attached after the slots are emptied, so that only the three receive calls below can be
    // counted.
    QSignalSpy changed(ConversationLinks::instance(), &PendingLinkSlot::pendingChanged);
    const QString other = QStringLiteral("zzzzzzzzzzzzzzzzzzzzzzzzzz");
    ConversationLinks::receive(kId);
    ConversationLinks::receive(other);
    ConversationLinks::receive(QStringLiteral("nope"));
    QCOMPARE(*ConversationLinks::instance()->pending(), other);
    // Two valid ids, two signals; "nope" neither replaces the pending id nor announces a change.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(*ConversationLinks::instance()->take(), other);
    QVERIFY(!ConversationLinks::instance()->take());
    PromptLinks::receive(QStringLiteral("first"));
    // A link without a prompt is still the newer link, so it replaces "first" with an empty text
    // instead of leaving it in place.
    PromptLinks::receive(std::nullopt);
    QCOMPARE(*PromptLinks::instance()->take(), QString());
    QVERIFY(!PromptLinks::instance()->take());
  }
};

QTEST_GUILESS_MAIN(TestDeepLinks)
#include "tst_deep_links.moc"
