// The composer's state apart from the chat state: typing into the composer
// of a chat screen full of cards signals nothing outside the composer; each
// change of the composer signals its own properties only; the rules it reads
// of the chat state are rechecked when asked.

#include <QGuiApplication>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "chat/chat_testing.h"
#include "chat/composer_state.h"
#include "attachments/composer_attachments.h"
#include "platform/browser_readiness.h"
#include "support/chat_screen_window.h"
#include "support/manual_clock.h"
#include "support/qml_window.h"
#include "support/screen_test.h"
#include "support/test_support.h"

using tavro::ChatMessage;
using tavro::ComposerState;
using tavro::TavroTier;
using tavro::test::ChatFixture;

namespace {

/// Records every signal of the objects it follows, by class and name.
class EverySignal : public QObject {
  Q_OBJECT

 public:
  QStringList hits;

  void follow(QObject* object) {
    const QMetaObject* meta = object->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
    for (int i = 0; i < meta->methodCount(); ++i) {
      const QMetaMethod signal = meta->method(i);
      if (signal.methodType() != QMetaMethod::Signal || signal.name() == "destroyed" ||
          signal.name() == "objectNameChanged")
        continue;
      connect(object, signal, this, slot);
    }
  }

 public slots:
  void hit() {
    hits << QString::fromLatin1(sender()->metaObject()->className()) + QStringLiteral("::") +
                QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
  }
};

bool insideComposer(const QObject* object) {
  for (const QObject* up = object; up; up = up->parent())
    if (up->objectName() == QLatin1String("composer")) return true;
  if (const auto* item = qobject_cast<const QQuickItem*>(object))
    for (const QQuickItem* up = item; up; up = up->parentItem())
      if (up->objectName() == QLatin1String("composer")) return true;
  return false;
}

/// Every state object of ours that the window's items hold (controllers,
/// list models), by the item that holds it.
QList<QObject*> viewStates(QQuickWindow* window) {
  QList<QQuickItem*> items{window->contentItem()};
  for (qsizetype i = 0; i < items.size(); ++i) items << items.at(i)->childItems();
  QList<QObject*> out;
  QSet<QObject*> seen;
  for (QQuickItem* item : items)
    for (QObject* child : item->findChildren<QObject*>()) {
      if (qobject_cast<QQuickItem*>(child) || seen.contains(child)) continue;
      seen.insert(child);
      if (QByteArray(child->metaObject()->className()).startsWith("tavro::")) out << child;
    }
  return out;
}

qsizetype countOf(const QList<QObject*>& objects, const char* className) {
  return std::count_if(objects.cbegin(), objects.cend(), [&](QObject* o) { return o->inherits(className); });
}

/// A composer over rules the test changes.
struct RuledComposer {
  QList<TavroTier> allowed{TavroTier::quick, TavroTier::standard, TavroTier::complex};
  bool research = true;
  std::optional<qint64> limit;
  ComposerState composer{nullptr, TavroTier::standard};

  RuledComposer() {
    composer.setRules({.tierAllowed = [this](TavroTier tier) { return allowed.contains(tier); },
                       .researchAllowed = [this] { return research; },
                       .textLimit = [this] { return limit; }});
  }
};

enum class ComposerChange {
  text,
  longText,
  sameText,
  tier,
  lockedTier,
  research,
  researchNotOffered,
  edit,
  anotherEdit,
  endEdits
};

ChatMessage personMessage(const QString& key, const QString& text) {
  return ChatMessage({.id = key, .role = QStringLiteral("user"), .content = text, .localKey = key});
}

}  // namespace

class TestComposerState : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestComposerState() : ScreenTest(QStringLiteral("en")) {}

 private slots:
  void initTestCase() {
    // The side panel's page needs no browser engine here.
    tavro::markBrowserUnavailable();
    makeApp();
  }

  void typingSignalsNothingOutsideTheComposer_data() {
    QTest::addColumn<bool>("guest");
    QTest::addColumn<bool>("tooLong");
    QTest::newRow("account") << false << false;
    // The guest's text goes over the limit on the way: the composer alone says so.
    QTest::newRow("guest over the limit") << true << true;
  }

  // A hundred keystrokes in the composer of a screen showing two creations
  // and proposed changes: the chat state, its message rows, its lists and
  // every card, message view, guest view and sidebar controller stay silent.
  void typingSignalsNothingOutsideTheComposer() {
    QFETCH(bool, guest);
    QFETCH(bool, tooLong);
    // The guest views' ticker and the other view timers wait for the test.
    tavro::test::ManualClock clock;
    ChatFixture chat(guest, [](ChatFixture& f) {
      f.setUsage({{"window", {{"percent", 10}}}, {"week", {{"percent", 5}}}, {"limits", {{"message_max_chars", 60}}}});
      f.svc.on("GET", "/api/ai/features", tavro::fake::Response::json({{"workspace", true}}));
    });
    QVERIFY(tavro::test::finish(chat.chat->init()).done);
    QVERIFY(chat.sendAndWait(QStringLiteral("#script creation site")));
    QVERIFY(chat.sendAndWait(QStringLiteral("#script creation site")));
    QVERIFY(chat.sendAndWait(QStringLiteral("#script every-event Bonjour")));
    QStringList replies;
    for (const ChatMessage& m : chat.chat->openMessages())
      if (!m.isUser()) replies << m.localKey();
    QCOMPARE(replies.size(), 3);

    tavro::test::ChatScreenWindow screen;
    screen.open(chat.chat.get());
    // Coming to the foreground reloads usage: that happens before listening.
    int foregrounds = 0;
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, screen.window.get(),
                     [&](Qt::ApplicationState state) { foregrounds += state == Qt::ApplicationActive; });
    // Tall enough for every row to have its view.
    screen.window->resize(1280, 4000);
    screen.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(screen.window.get()));
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    // Each finished reply (and the foreground) reloads usage and the list
    // without waiting: those answers are in before listening, and two more
    // loads are awaited after them.
    QVERIFY(tavro::test::runUntil([&] { return chat.requests("GET", "/api/usage") >= size_t(4 + foregrounds); }));
    QVERIFY(tavro::test::finish(chat.chat->conversations()->refreshUsage()).done);
    QVERIFY(tavro::test::finish(chat.chat->conversations()->loadConversations(true)).done);
    for (const QString& key : replies.first(2))
      QTRY_VERIFY(tavro::test::visibleOnScreen(screen.overlayItem(QStringLiteral("creation-") + key)));
    QTRY_VERIFY(tavro::test::visibleOnScreen(screen.overlayItem(QStringLiteral("modifications-prop-1"))));
    // The replies' text has been revealed.
    QTRY_VERIFY(std::ranges::none_of(viewStates(screen.window.get()), [](QObject* o) {
      return o->inherits("tavro::StreamingReveal") && o->property("ticking").toBool();
    }));
    QQuickItem* field = screen.overlayItem(QStringLiteral("composerField"));
    QVERIFY(field);
    field->forceActiveFocus();
    QTRY_VERIFY(field->hasActiveFocus());

    EverySignal outside;
    outside.follow(chat.chat.get());
    for (QObject* child : chat.chat->findChildren<QObject*>())
      if (child != chat.chat->composer()) outside.follow(child);
    const QList<QObject*> views = viewStates(screen.window.get());
    QObject* composerView = nullptr;
    for (QObject* view : views) {
      if (!insideComposer(view))
        outside.follow(view);
      else if (view->inherits("tavro::ComposerController"))
        composerView = view;
    }
    // The screen holds what the typing must leave alone.
    QVERIFY(countOf(views, "tavro::CreationCardController") >= 2);
    QVERIFY(countOf(views, "tavro::WorkspaceChangesController") >= 1);
    QVERIFY(countOf(views, "tavro::MessageViewController") >= 6);
    QVERIFY(countOf(views, "tavro::SidebarController") >= 1);
    if (guest) QVERIFY(countOf(views, "tavro::GuestViewController") >= 1);
    QVERIFY(composerView);
    QSignalSpy rows(chat.chat->messages(), &QAbstractItemModel::dataChanged);
    QSignalSpy typed(chat.chat->composer(), &ComposerState::textChanged);

    const QString text = QStringLiteral("a site for my bakery with a menu page and a contact form and opening hours ")
                             .repeated(2)
                             .left(100);
    for (const QChar c : text) QTest::keyClick(screen.window.get(), c.toLatin1());

    QCOMPARE(chat.chat->composer()->text(), text);
    QCOMPARE(typed.size(), 100);
    QCOMPARE(chat.chat->composer()->inputTooLong(), tooLong);
    // The composer's own view followed the text.
    QCOMPARE(composerView->property("sendEnabled").toBool(), !tooLong);
    QVERIFY2(outside.hits.isEmpty(), qPrintable(outside.hits.join(QStringLiteral(", "))));
    QCOMPARE(rows.size(), 0);
  }

  // Each change signals the composer's own properties, and only those that changed.
  void eachChangeSignalsItsOwnProperties_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("signalled");
    const QStringList text{"textChanged"};
    const QStringList edit{"textChanged", "editingChanged"};
    QTest::newRow("text") << int(ComposerChange::text) << text;
    QTest::newRow("text over the limit") << int(ComposerChange::longText)
                                         << QStringList{"textChanged", "inputTooLongChanged"};
    QTest::newRow("same text") << int(ComposerChange::sameText) << QStringList{};
    QTest::newRow("tier") << int(ComposerChange::tier) << QStringList{"tierChanged"};
    QTest::newRow("locked tier") << int(ComposerChange::lockedTier) << QStringList{};
    QTest::newRow("research") << int(ComposerChange::research) << QStringList{"researchChanged"};
    QTest::newRow("research not offered") << int(ComposerChange::researchNotOffered) << QStringList{};
    QTest::newRow("edit") << int(ComposerChange::edit) << edit;
    QTest::newRow("another edit") << int(ComposerChange::anotherEdit) << edit;
    QTest::newRow("end of two edits") << int(ComposerChange::endEdits) << edit;
  }

  void eachChangeSignalsItsOwnProperties() {
    QFETCH(int, change);
    QFETCH(QStringList, signalled);
    RuledComposer r;
    r.limit = 10;
    r.allowed = {TavroTier::quick, TavroTier::standard};
    r.research = ComposerChange(change) != ComposerChange::researchNotOffered;
    r.composer.recheck();
    r.composer.setText(QStringLiteral("draft"));
    const ChatMessage first = personMessage(QStringLiteral("u1"), QStringLiteral("first"));
    const ChatMessage second = personMessage(QStringLiteral("u2"), QStringLiteral("second"));
    if (ComposerChange(change) == ComposerChange::anotherEdit || ComposerChange(change) == ComposerChange::endEdits)
      r.composer.startEditing(first, first.content());
    if (ComposerChange(change) == ComposerChange::endEdits) r.composer.startEditing(second, second.content());
    EverySignal spy;
    spy.follow(&r.composer);

    switch (ComposerChange(change)) {
      case ComposerChange::text:
        r.composer.setText(QStringLiteral("typed"));
        break;
      case ComposerChange::longText:
        r.composer.setText(QStringLiteral(" 0123456789a "));
        break;
      case ComposerChange::sameText:
        r.composer.setText(QStringLiteral("draft"));
        break;
      case ComposerChange::tier:
        QVERIFY(r.composer.setTier(TavroTier::quick));
        break;
      case ComposerChange::lockedTier:
        QVERIFY(!r.composer.setTier(TavroTier::complex));
        QCOMPARE(r.composer.tier(), TavroTier::standard);
        break;
      case ComposerChange::research:
      case ComposerChange::researchNotOffered:
        r.composer.setResearch(true);
        QCOMPARE(r.composer.research(), r.research);
        break;
      case ComposerChange::edit:
      case ComposerChange::anotherEdit:
        r.composer.startEditing(second, second.content());
        QCOMPARE(r.composer.text(), QStringLiteral("second"));
        QVERIFY(r.composer.isEditing());
        break;
      case ComposerChange::endEdits:
        r.composer.endEditing();
        // The text written before the first edit comes back.
        QCOMPARE(r.composer.text(), QStringLiteral("draft"));
        QVERIFY(!r.composer.isEditing());
        break;
    }

    QStringList names;
    for (const QString& hit : spy.hits) names << hit.section(QStringLiteral("::"), -1);
    QCOMPARE(names, signalled);
  }

  // When what the rules read changes, `recheck` signals it once, research
  // that is no longer offered reads off, and a locked tier falls back.
  void aRecheckFollowsTheRules() {
    RuledComposer r;
    r.composer.setResearch(true);
    QVERIFY(r.composer.setTier(TavroTier::complex));
    r.composer.setText(QStringLiteral("0123456789ab"));
    QVERIFY(!r.composer.inputTooLong());
    QSignalSpy rules(&r.composer, &ComposerState::rulesChanged);
    QSignalSpy research(&r.composer, &ComposerState::researchChanged);
    QSignalSpy tooLong(&r.composer, &ComposerState::inputTooLongChanged);
    QSignalSpy tier(&r.composer, &ComposerState::tierChanged);

    r.composer.recheck();
    QCOMPARE(rules.size() + research.size() + tooLong.size(), 0);

    r.research = false;
    r.limit = 10;
    r.allowed = {TavroTier::quick, TavroTier::standard};
    r.composer.recheck();
    QCOMPARE(rules.size(), 1);
    QVERIFY(!r.composer.research());
    QCOMPARE(research.size(), 1);
    QVERIFY(r.composer.inputTooLong());
    QCOMPARE(tooLong.size(), 1);
    r.composer.ensureTierAllowed();
    QCOMPARE(r.composer.tier(), TavroTier::standard);
    QCOMPARE(tier.size(), 1);

    // Offered again: the person's choice of research was kept.
    r.research = true;
    r.allowed = {TavroTier::quick};
    r.composer.recheck();
    QVERIFY(r.composer.research());
    r.composer.ensureTierAllowed();
    QCOMPARE(r.composer.tier(), TavroTier::quick);
  }
};

TAVRO_APP_TEST_MAIN(TestComposerState)
#include "tst_composer_state.moc"
