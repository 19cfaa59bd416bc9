// The chat screen offscreen against the fake service: the layout at the
// breakpoints, the side panel, the keyboard shortcuts, the message list
// streaming a reply in place, the empty state and the follow-up suggestions.

#include <QGuiApplication>
#include <algorithm>
#include <functional>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QMetaMethod>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <functional>
#include <optional>

#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "main/tavro_main.h"
#include "platform/browser_readiness.h"
#include "services/appearance_controller.h"
#include "chat_screen/chat_pane_controller.h"
#include "chat_screen/chat_screen_controller.h"
#include "chat_screen/chat_shortcuts.h"
#include "chat/chat_testing.h"
#include "chat/message_list_model.h"
#include "services/locale_controller.h"
#include "support/chat_screen_window.h"
#include "support/notice_spy.h"
#include "support/qml_window.h"
#include "support/screen_test.h"
#include "support/test_support.h"
#include "util/snack_host.h"
#include "theme/theme_controller.h"
#include "speech/fake_tts_engine.h"
#include "speech/tts_read_aloud.h"

using tavro::ChatScreenController;
using tavro::test::ChatFixture;

Q_DECLARE_METATYPE(tavro::ChatShortcutContext)
Q_DECLARE_METATYPE(tavro::ChatShortcut)

namespace {

using tavro::test::findItem;
using tavro::test::visibleOnScreen;

// The screen in a window of its own over a chat state.
struct ScreenFixture : tavro::test::ChatScreenWindow {
  ChatFixture chat;

  explicit ScreenFixture(int width = 1280, bool guest = false, const std::function<void(ChatFixture&)>& before = {})
      : chat(guest, before) {
    open(chat.chat.get());
    setWidth(width);
  }
  ~ScreenFixture() { window.reset(); }

  void setWidth(int width) {
    window->setWidth(width);
    QTRY_COMPARE(state()->width(), qreal(width));
  }
  ChatScreenController* state() const { return screen->property("state").value<ChatScreenController*>(); }
  QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
  /// The last reply's local key.
  QString lastReplyKey() const { return chat.keys().isEmpty() ? QString() : chat.keys().last(); }
};

// The names of the items drawn in the window whose name starts with `prefix`, in tree order.
QStringList shownNamed(const ScreenFixture& f, const QString& prefix) {
  QStringList out;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (!item->isVisible()) return;
    if (item->objectName().startsWith(prefix) && item->width() > 0) out << item->objectName();
    for (QQuickItem* child : item->childItems()) walk(child);
  };
  walk(f.window->contentItem());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

class TestChatScreen : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestChatScreen() : ScreenTest(QStringLiteral("en")) {}

 private slots:
  void initTestCase() {
    // The panel's page needs no browser engine here: the workspace shows its fallback.
    tavro::markBrowserUnavailable();
    makeApp();
  }

  // The composer's chips (deep research, the connectors' count, the tier)
  // after the window was narrowed to a phone's width and widened again: side
  // by side, none over another, and no polish or binding loop on the way.
  void composerChipsKeepApartAfterANarrowWindow() {
    tavro::test::WarningCollector warnings;
    ScreenFixture f(1152, false, [](ChatFixture& c) {
      c.svc.on("GET", "/api/ai/features",
               tavro::fake::Response::json(
                   {{"research", true},
                    {"connectors", {{"available", true}, {"active", {{{"name", "Gmail"}}, {{"name", "GitHub"}}}}}}}));
      c.setUsage({{"window", {{"percent", 10}}}, {"week", {{"percent", 5}}}, {"tiers_allowed", {"quick", "default"}}});
    });
    QVERIFY(tavro::test::finish(f.chat.chat->conversations()->loadFeatures()).value);
    QVERIFY(tavro::test::finish(f.chat.chat->conversations()->refreshUsage()).value);
    const QStringList chips{QStringLiteral("recherche-approfondie-bouton"), QStringLiteral("connecteursComposer"),
                            QStringLiteral("tierPill")};
    for (const QString& chip : chips) QTRY_VERIFY2(visibleOnScreen(f.item(chip)), qPrintable(chip));
    int frames = 0;
    QObject::connect(f.window.get(), &QQuickWindow::frameSwapped, f.window.get(), [&] { ++frames; });
    // Resized, then two frames drawn: every polish of the new width has run.
    const auto resize = [&](int width) {
      const int before = frames;
      f.setWidth(width);
      f.window->update();
      QTRY_VERIFY(frames >= before + 2);
    };
    for (const int narrow : {480, 520, 560, 600}) {
      resize(narrow);
      resize(1152);
      QTRY_VERIFY(visibleOnScreen(f.item(QStringLiteral("recherche-approfondie-libelle"))));
      QList<QRectF> drawn;
      for (const QString& chip : chips) {
        QQuickItem* item = f.item(chip);
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        for (const QRectF& other : std::as_const(drawn))
          QVERIFY2(!rect.intersects(other), qPrintable(QStringLiteral("%1 at %2: %3+%4 over %5+%6 (implicit %7)").arg(narrow).arg(chip).arg(rect.x()).arg(rect.width()).arg(other.x()).arg(other.width()).arg(f.item(chips[0])->implicitWidth())));
        // Each chip as wide as its content asks: nothing of it cut.
        QVERIFY2(item->width() >= item->implicitWidth() - 0.5, qPrintable(chip));
        drawn << rect;
      }
    }
    for (const QString& warning : warnings.warnings())
      QVERIFY2(!warning.contains(QStringLiteral("olish loop")) && !warning.contains(QStringLiteral("inding loop")),
               qPrintable(warning));
  }

  // From the composer, Tab goes through the composer's buttons, the sidebar
  // (search, buttons, each tile and its delete button, the account), the
  // header, each message (the person's bubble, the reply's actions) and back
  // to the composer, in reading order; each stop shows the focus ring and is
  // scrolled into its list's view. Shift+Tab goes back the same way.
  void tabGoesRoundTheScreenInReadingOrder() {
    ScreenFixture f(1280);
    f.window->setHeight(520);
    // Longer than the view, yet within the list's cache, so every message
    // keeps its view (a list drops the views of rows far from its view).
    const QStringList sent{QStringLiteral("hello"), QStringLiteral("again"), QStringLiteral("last one")};
    for (const QString& text : sent) QVERIFY(f.chat.sendAndWait(text));
    QQuickItem* field = f.item(QStringLiteral("composerField"));
    QVERIFY(field);
    field->forceActiveFocus();
    QTRY_VERIFY(field->hasActiveFocus());

    // The part of the screen a stop belongs to, in reading order.
    const QStringList regions{QStringLiteral("sidebarDocked"), QStringLiteral("chatHeader"),
                              QStringLiteral("fil-"), QStringLiteral("composer")};
    const auto regionOf = [&](QQuickItem* item) {
      for (QQuickItem* p = item; p; p = p->parentItem())
        for (int i = 0; i < regions.size(); ++i)
          if (p->objectName() == regions[i] || (i == 2 && p->objectName().startsWith(regions[i]))) return i;
      return -1;
    };
    // Where a stop stands with every list scrolled to its top.
    const auto placeOf = [](QQuickItem* item) {
      QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
      for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->inherits("QQuickFlickable")) place.translate(0, p->property("contentY").toReal());
      return place;
    };
    const auto ringShown = [](QQuickItem* item) {
      if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) return true;  // the caret shows
      for (QQuickItem* child : item->childItems())
        if (child->objectName() == QLatin1String("focusRing") && child->isVisible()) return true;
      return false;
    };
    const auto inItsView = [](QQuickItem* item) {
      for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable")) continue;
        const QRectF shown = item->mapRectToItem(p, QRectF(0, 0, item->width(), item->height()));
        return shown.top() >= 0 && shown.bottom() <= p->height();
      }
      return true;
    };

    // A stop as it was reached: a list may drop a row's view once it is far
    // from its view, so nothing here keeps a pointer to it.
    struct Stop {
      QString name;
      int region;
      QRectF place;
    };
    const auto stopOf = [&](QQuickItem* item) { return Stop{item->objectName(), regionOf(item), placeOf(item)}; };
    QList<Stop> stops;
    for (int i = 0; i < 100 && (stops.isEmpty() || stops.last().name != field->objectName()); ++i) {
      f.key(Qt::Key_Tab);
      QQuickItem* now = f.window->activeFocusItem();
      QVERIFY(now);
      QVERIFY2(ringShown(now), qPrintable(now->objectName()));
      // The list scrolls to the control on its own frame; a row of buttons
      // that has just shown one places it in its own polish.
      QTRY_VERIFY2(inItsView(now), qPrintable(now->objectName()));
      QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(f.window.get()));
      stops << stopOf(now);
    }
    QCOMPARE(f.window->activeFocusItem(), field);
    // Read from the sidebar's first stop: the composer's buttons come last.
    while (stops.first().region != 0) stops.append(stops.takeFirst());
    QStringList names;
    for (const Stop& stop : stops) names << stop.name;
    const QString seen = names.join(QLatin1Char(' '));

    for (int i = 1; i < stops.size(); ++i) {
      const int before = stops[i - 1].region, after = stops[i].region;
      QVERIFY2(before >= 0 && after >= before, qPrintable(names[i] + QStringLiteral(" in ") + seen));
      if (after != before) continue;
      const QRectF a = stops[i - 1].place, b = stops[i].place;
      const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
      QVERIFY2(sameRow ? b.left() > a.left() : b.top() > a.top(), qPrintable(names[i] + QStringLiteral(" in ") + seen));
    }
    QVERIFY2(names.contains(QStringLiteral("recherche")) && names.contains(QStringLiteral("nouvelle-conversation")) &&
                 names.contains(QStringLiteral("starConversation")) && names.contains(QStringLiteral("joindre")),
             qPrintable(seen));
    for (const tavro::Conversation& c : f.chat.chat->conversations()->records())
      QVERIFY2(names.contains(QStringLiteral("conversation-") + c.id()), qPrintable(seen));
    for (const tavro::ChatMessage& m : f.chat.chat->openMessages())
      if (m.isUser()) QVERIFY2(names.contains(QStringLiteral("bulle-") + m.localKey()), qPrintable(seen));
    QCOMPARE(names.count(QStringLiteral("copier-reponse")), sent.size());
    QCOMPARE(names.count(QStringLiteral("jaime")), sent.size());
    QCOMPARE(names.count(QStringLiteral("jaime-pas")), sent.size());

    // Shift+Tab: the same stops backwards, from the composer.
    QCOMPARE(f.window->activeFocusItem(), field);
    QList<Stop> back;
    for (int i = 0; i < stops.size(); ++i) {
      f.key(Qt::Key_Backtab, Qt::ShiftModifier);
      QQuickItem* now = f.window->activeFocusItem();
      QVERIFY(now);
      QVERIFY2(ringShown(now), qPrintable(now->objectName()));
      QTRY_VERIFY2(inItsView(now), qPrintable(now->objectName()));
      back.prepend(stopOf(now));
    }
    QCOMPARE(f.window->activeFocusItem(), field);
    back.append(back.takeFirst());
    while (back.first().region != 0) back.append(back.takeFirst());
    QStringList backNames;
    for (const Stop& stop : back) backNames << stop.name;
    QCOMPARE(backNames, names);
  }

  // Tab after a click in the last reply goes on from there: through that
  // reply's controls to its answer actions; Shift+Tab goes back to the
  // question before it. A long conversation, opened at its end.
  void tabFromAClickInAReplyGoesOnFromThere() {
    ScreenFixture f(1280);
    f.window->setHeight(700);
    tavro::test::serveLongConversation(f.chat.svc, "c_long", 24);
    QVERIFY(tavro::test::finish(f.chat.chat->opener()->openConversation(QStringLiteral("c_long"))).value);
    // A reply brought to the list's top, clear of the composer below.
    QQuickItem* list = f.item(QStringLiteral("fil-c_long"));
    QVERIFY(list);
    QQuickItem* reply = nullptr;
    QTRY_VERIFY((reply = f.item(QStringLiteral("message-m_21"))) && visibleOnScreen(reply));
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 21), Q_ARG(int, 0));
    QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(f.window.get()));
    QTRY_VERIFY(visibleOnScreen(findItem(reply, QStringLiteral("jaime-pas"))));
    const QRectF shown = reply->mapRectToScene(QRectF(0, 0, reply->width(), reply->height()))
                             .intersected(list->mapRectToScene(QRectF(0, 0, list->width(), list->height())));
    QVERIFY(!shown.isEmpty());
    // On the reply's text, away from its buttons.
    const QPoint onText = (shown.topLeft() + QPointF(12, 8)).toPoint();

    QTest::mouseClick(f.window.get(), Qt::LeftButton, Qt::NoModifier, onText);
    QStringList stops;
    for (int i = 0; i < 12; ++i) {
      f.key(Qt::Key_Tab);
      QQuickItem* now = f.window->activeFocusItem();
      QVERIFY(now);
      if (!reply->isAncestorOf(now)) break;
      stops << now->objectName();
    }
    QVERIFY2(stops.contains(QStringLiteral("copier-reponse")) && stops.contains(QStringLiteral("jaime-pas")),
             qPrintable(stops.join(u' ')));

    QTest::mouseClick(f.window.get(), Qt::LeftButton, Qt::NoModifier, onText);
    f.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QQuickItem* back = f.window->activeFocusItem();
    QVERIFY(back);
    QCOMPARE(back->objectName(), QStringLiteral("bulle-m_20"));
  }

  // The person's bubble opens its menu from the keyboard; a tile opens its conversation.
  void bubbleAndTileAnswerTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("menu key") << int(Qt::Key_Menu);
  }

  void bubbleAndTileAnswerTheKeyboard() {
    QFETCH(int, key);
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("hello")));
    QQuickItem* bubble = f.item(QStringLiteral("bulle-") + f.chat.keys().first());
    QVERIFY(bubble);
    bubble->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(bubble->hasActiveFocus());
    f.key(key);
    QTRY_VERIFY(f.shown(QStringLiteral("menu-copier")));
    f.key(Qt::Key_Escape);
    QTRY_VERIFY(!f.shown(QStringLiteral("menu-copier")));

    if (key != Qt::Key_Return) return;
    const QString other = f.chat.chat->conversations()->records().last().id();
    QVERIFY(other != f.chat.chat->currentIdText());
    QQuickItem* tile = f.item(QStringLiteral("conversation-") + other);
    QVERIFY(tile);
    tile->forceActiveFocus(Qt::TabFocusReason);
    f.key(Qt::Key_Return);
    QTRY_COMPARE(f.chat.chat->currentIdText(), other);
  }

  // The research toggle shows its label only with room for it and the whole
  // tier pill; the pill never covers it, also after a narrow window and back.
  // A switch to a right-to-left language and back mirrors the messages in
  // place: the same views (a list view that mirrors makes all of them again).
  void languageSwitchMirrorsTheSameViews() {
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("hello")));
    const QString key = f.chat.keys().first();
    const QPointer<QQuickItem> view = f.item(QStringLiteral("message-") + key);
    QVERIFY(view);
    const auto bubbleOnLeft = [&] {
      const QRectF in = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
      QQuickItem* bubble = f.item(QStringLiteral("bulle-") + key);
      const QRectF b = bubble->mapRectToScene(QRectF(0, 0, bubble->width(), bubble->height()));
      return b.left() - in.left() < in.right() - b.right();
    };
    QVERIFY(!bubbleOnLeft());
    app_->locale.select(QStringLiteral("ar"));
    QTRY_VERIFY(bubbleOnLeft());
    QVERIFY(view && f.item(QStringLiteral("message-") + key) == view);
    app_->locale.select(QStringLiteral("en"));
    QTRY_VERIFY(!bubbleOnLeft());
    QVERIFY(view && f.item(QStringLiteral("message-") + key) == view);
  }

  // Each message view is drawn under a clip of its own, not only the list's:
  // the renderer draws what lies under a clip from the clip's origin, so a
  // view a million pixels down a long conversation is still merged into few
  // draws. That clip leaves room for a focus ring round the view's edges.
  void messageViewsAreDrawnUnderAClipOfTheirOwn() {
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("hello")));
    QTRY_COMPARE(f.chat.keys().size(), 2);
    for (const QString& key : f.chat.keys()) {
      QQuickItem* view = nullptr;
      QTRY_VERIFY((view = f.item(QStringLiteral("message-") + key)));
      QQuickItem* clip = view->parentItem();
      while (clip && !clip->clip()) clip = clip->parentItem();
      QVERIFY2(clip && !clip->inherits("QQuickFlickable"), qPrintable(key));
      const QRectF room = clip->mapRectFromItem(view, QRectF(-3, -3, view->width() + 6, view->height() + 6));
      QVERIFY2(QRectF(0, 0, clip->width(), clip->height()).contains(room), qPrintable(key));
    }
  }

  void researchToggleKeepsItsLabelOnlyWithRoom_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("pt") << QStringLiteral("pt");
    QTest::newRow("ar") << QStringLiteral("ar");
  }

  void researchToggleKeepsItsLabelOnlyWithRoom() {
    QFETCH(QString, language);
    app_->locale.select(language);
    ScreenFixture f(1280, false, [](ChatFixture& c) {
      c.svc.on("GET", "/api/ai/features", tavro::fake::Response::json(tavro::Json{{"research", true}}));
    });
    (void)tavro::test::finish(f.chat.chat->conversations()->loadFeatures());
    const QString toggleName = QStringLiteral("recherche-approfondie-bouton");
    QTRY_VERIFY(f.shown(toggleName) && f.shown(QStringLiteral("tierPill")));
    const auto sceneRect = [&](const QString& name) {
      QQuickItem* found = f.item(name);
      return found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
    };
    const auto laidOut = [&](std::optional<bool> labelled) {
      const QRectF toggle = sceneRect(toggleName), pill = sceneRect(QStringLiteral("tierPill"));
      if (toggle.intersects(pill) || !pill.isValid()) return false;
      const bool shown = f.shown(QStringLiteral("recherche-approfondie-libelle"));
      if (labelled && shown != *labelled) return false;
      return !shown || toggle.contains(sceneRect(QStringLiteral("recherche-approfondie-libelle")));
    };
    for (int width : {1280, 800, 1280, 800, 1280}) {
      f.setWidth(width);
      QTRY_VERIFY2(laidOut(width > 900), qPrintable(QString::number(width)));
    }
    // The creation panel at its widest leaves the column its narrowest.
    QVERIFY(f.chat.sendAndWait(QStringLiteral("#script creation site")));
    QTRY_VERIFY(f.state()->panelShown());
    const qreal before = f.state()->panelWidth();
    f.state()->resizePanel(2000);
    if (f.state()->panelWidth() < before) f.state()->resizePanel(-4000);
    QVERIFY(f.state()->panelWidth() > before);
    QTRY_VERIFY2(laidOut(std::nullopt), "beside the panel");
    app_->locale.select(QStringLiteral("en"));
  }

  void layoutFollowsTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<bool>("docked");
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<qreal>("drawerWidth");
    // Narrow: a top bar and the drawer; 900 to 999: wide column, docked, no panel.
    QTest::newRow("899") << 899 << true << true << false << false << 310.0;
    QTest::newRow("900") << 900 << true << false << true << false << 310.0;
    QTest::newRow("999") << 999 << true << false << true << false << 310.0;
    QTest::newRow("1000 closed") << 1000 << false << false << true << false << 310.0;
    QTest::newRow("1000 open") << 1000 << true << false << false << true << 310.0;
    QTest::newRow("1279 open") << 1279 << true << false << false << true << 310.0;
    QTest::newRow("1280 open") << 1280 << true << false << true << true << 310.0;
    QTest::newRow("1280 closed") << 1280 << false << false << true << false << 310.0;
    QTest::newRow("300 narrow drawer") << 300 << false << true << false << false << 258.0;
  }

  void layoutFollowsTheWidth() {
    QFETCH(int, width);
    QFETCH(bool, panel);
    QFETCH(bool, narrow);
    QFETCH(bool, docked);
    QFETCH(bool, panelShown);
    QFETCH(qreal, drawerWidth);
    // The dialogs of the screen follow the width too.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
    ScreenFixture f(1280);
    if (panel) {
      QVERIFY(f.chat.sendAndWait(QStringLiteral("#script creation site")));
      QTRY_VERIFY(f.state()->panelOpen());
    }
    f.setWidth(width);
    ChatScreenController* state = f.state();
    QCOMPARE(state->narrow(), narrow);
    QCOMPARE(state->sidebarDocked(), docked);
    QCOMPARE(state->panelShown(), panelShown);
    QCOMPARE(state->drawerWidth(), drawerWidth);
    // A hidden panel keeps its reference.
    QCOMPARE(state->panelOpen(), panel);
    QTRY_COMPARE(f.shown(QStringLiteral("chatTopBar")), narrow);
    QTRY_COMPARE(f.shown(QStringLiteral("chatHeader")), !narrow);
    QTRY_COMPARE(f.shown(QStringLiteral("sidebarDocked")), docked);
    QTRY_COMPARE(f.shown(QStringLiteral("panelDivider")), panelShown);
    if (panel) {
      QCOMPARE(state->panelKey(), f.lastReplyKey());
      QQuickItem* shownPanel = f.item(QStringLiteral("panneau-") + state->panelKey());
      QVERIFY(shownPanel);
      QTRY_VERIFY2(visibleOnScreen(shownPanel) == panelShown,
                   qPrintable(QStringLiteral("visible %1, width %2, name %3")
                                  .arg(shownPanel->isVisible())
                                  .arg(shownPanel->width())
                                  .arg(shownPanel->objectName())));
    }
    // The header's menu button for the drawer shows only beside a panel.
    QQuickItem* header = f.item(QStringLiteral("chatHeader"));
    QCOMPARE(visibleOnScreen(findItem(header, QStringLiteral("showConversations"))), !narrow && !docked);
    if (panelShown) {
      const qreal space = docked ? width - 280 : width;
      QCOMPARE(state->panelWidth(), space * 0.5);
      QTRY_COMPARE(f.item(QStringLiteral("panneau-") + f.lastReplyKey())->width(), state->panelWidth());
    }
  }

  void panelWidthStaysWithinItsLimits() {
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("#script creation site")));
    QTRY_VERIFY(f.state()->panelShown());
    ChatScreenController* state = f.state();
    QCOMPARE(state->panelWidth(), 500.0);  // half of 1280 - 280
    state->resizePanel(40);
    QCOMPARE(state->panelWidth(), 540.0);
    state->resizePanel(10000);
    QCOMPARE(state->panelWidth(), 611.0);  // the chat keeps 380 beside the divider
    state->resizePanel(-10000);
    QCOMPARE(state->panelWidth(), 350.0);  // 0.35 of the shared width
    state->resetPanelWidth();
    QCOMPARE(state->panelWidth(), 500.0);
  }

  void panelOpensOncePerReply() {
    ScreenFixture f(1280);
    f.chat.svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 15;
    (void)f.chat.chat->replies()->sendText(QStringLiteral("#script creation site"));
    // The panel opens while the reply streams its first file block.
    QTRY_VERIFY(f.state()->panelOpen());
    QVERIFY(f.chat.chat->replies()->replyInProgress());
    const QString key = f.state()->panelKey();
    f.state()->closePanel();
    QVERIFY(f.chat.idle());
    // Neither the stream nor the finished creation open it again.
    QTest::qWait(50);
    QVERIFY(!f.state()->panelOpen());
    QVERIFY(!f.shown(QStringLiteral("previewPage")));

    // Opening it by hand; again with a file focuses that file.
    f.state()->openCreation(key);
    QCOMPARE(f.state()->panelSerial(), 1);
    f.state()->openCreation(key);
    QCOMPARE(f.state()->panelSerial(), 1);
    f.state()->openCreation(key, QStringLiteral("index.html"));
    QCOMPARE(f.state()->panelSerial(), 2);
    QCOMPARE(f.state()->panelFile(), QStringLiteral("index.html"));

    // Another conversation closes it.
    f.chat.chat->opener()->newConversation();
    QVERIFY(!f.state()->panelOpen());
  }

  void narrowWindowOpensTheFullPage_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 800;
    QTest::newRow("wide column, no panel") << 999;
  }

  void narrowWindowOpensTheFullPage() {
    QFETCH(int, width);
    ScreenFixture f(width);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("#script creation site")));
    QTRY_VERIFY(f.shown(QStringLiteral("previewPage")));
    QVERIFY(!f.state()->panelOpen());
    QVERIFY(!f.state()->onTop());
  }

  void escapeClosesEditThenDrawerThenPanel() {
    ScreenFixture f(1000);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("#script creation site")));
    QTRY_VERIFY(f.state()->panelShown());
    const QString userKey = f.chat.keys().first();
    QVERIFY(!f.state()->sidebarDocked());
    QMetaObject::invokeMethod(f.window->findChild<QObject*>(QStringLiteral("drawer")), "open");
    QTRY_VERIFY(f.drawerOpen());
    f.chat.chat->startEditing(*f.chat.chat->messageByKey(userKey));
    QVERIFY(f.chat.chat->composer()->isEditing());

    f.key(Qt::Key_Escape);
    QVERIFY(!f.chat.chat->composer()->isEditing());
    QVERIFY(f.drawerOpen());
    QVERIFY(f.state()->panelOpen());

    f.key(Qt::Key_Escape);
    QTRY_VERIFY(!f.drawerOpen());
    QVERIFY(f.state()->panelOpen());

    f.key(Qt::Key_Escape);
    QVERIFY(!f.state()->panelOpen());
    QVERIFY(!f.state()->handleKey(Qt::Key_Escape, Qt::NoModifier));
  }

  void hiddenPanelIgnoresEscape() {
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("#script creation site")));
    QTRY_VERIFY(f.state()->panelOpen());
    f.setWidth(950);
    QVERIFY(!f.state()->handleKey(Qt::Key_Escape, Qt::NoModifier));
    QVERIFY(f.state()->panelOpen());
    f.setWidth(1280);
    QVERIFY(f.state()->panelShown());
  }

  // "Manage memory" in a reply's memory sheet leads to the memory page.
  void manageMemoryOpensTheMemoryPage() {
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("#script memory")));
    QQuickItem* reply = f.item(QStringLiteral("message-") + f.lastReplyKey());
    QVERIFY(reply);
    QQuickItem* chip = findItem(reply, QStringLiteral("memoire-mise-a-jour"));
    QTRY_VERIFY(visibleOnScreen(chip));
    QVERIFY(!f.item(QStringLiteral("page-memory")));
    QMetaObject::invokeMethod(chip, "clicked");
    QTRY_VERIFY(f.shown(QStringLiteral("memoire-gerer")));
    QMetaObject::invokeMethod(f.overlayItem(QStringLiteral("memoire-gerer")), "clicked");
    QTRY_VERIFY(f.shown(QStringLiteral("page-memory")));
    QTRY_VERIFY(!f.shown(QStringLiteral("memoire-gerer")));
  }

  void escapeClosesTheOpenSheetOnly_data() {
    QTest::addColumn<QString>("sheet");
    QTest::newRow("publishing needs an account") << QStringLiteral("compte-publication");
    QTest::newRow("site name") << QStringLiteral("etape-nom-site");
    QTest::newRow("live site") << QStringLiteral("fenetre-publication");
    QTest::newRow("attachments need an account") << QStringLiteral("pieces-jointes-invite");
  }

  void escapeClosesTheOpenSheetOnly() {
    QFETCH(QString, sheet);
    ScreenFixture f(1280, true);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("#script creation site")));
    QTRY_VERIFY(f.state()->panelOpen());
    QObject* popup = f.window->findChild<QObject*>(sheet);
    QVERIFY(popup);
    QMetaObject::invokeMethod(popup, "open");
    QTRY_VERIFY(f.popupShown(sheet));
    // The sheet holds the focus, so Tab and Escape act in it.
    QTRY_VERIFY(popup->property("activeFocus").toBool());

    f.key(Qt::Key_Escape);
    QTRY_VERIFY(!f.popupShown(sheet));
    QVERIFY(f.state()->panelOpen());
    f.key(Qt::Key_Escape);
    QVERIFY(!f.state()->panelOpen());
  }

  void theAttachmentSheetFitsALowWindow_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("dialog") << 1280;
    QTest::newRow("bottom sheet") << 500;
  }

  void theAttachmentSheetFitsALowWindow() {
    QFETCH(int, width);
    ScreenFixture f(width, true);
    f.window->setHeight(260);
    QTRY_COMPARE(f.window->contentItem()->height(), 260.0);
    const QString name = QStringLiteral("pieces-jointes-invite");
    QObject* popup = f.window->findChild<QObject*>(name);
    QVERIFY(popup);
    QMetaObject::invokeMethod(popup, "open");
    QTRY_VERIFY(f.popupShown(name));
    QTRY_VERIFY(popup->property("opened").toBool());
    const qreal top = popup->property("y").toReal();
    QVERIFY2(top >= 0 && top + popup->property("height").toReal() <= 260, qPrintable(QString::number(top)));
    // The last button is reached by scrolling the sheet.
    QQuickItem* later = f.overlayItem(QStringLiteral("plus-tard-pieces"));
    QVERIFY(later);
    auto* flick = popup->property("contentItem").value<QQuickItem*>();
    QVERIFY(flick && flick->property("contentHeight").toReal() > flick->height());
    flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
    const QPointF inWindow = later->mapToScene(QPointF(later->width() / 2, later->height() / 2));
    QVERIFY2(inWindow.y() > 0 && inWindow.y() < 260, qPrintable(QString::number(inWindow.y())));
    QTest::mouseClick(f.window.get(), Qt::LeftButton, {}, inWindow.toPoint());
    QTRY_VERIFY(!f.popupShown(name));
  }

  void escapeLeavesASidebarPage_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("memory") << QStringLiteral("memory");
    QTest::newRow("tasks") << QStringLiteral("automations");
    // The store-build page needs a session: tst_store_account_screens walks it.
  }

  void escapeLeavesASidebarPage() {
    QFETCH(QString, key);
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("#script creation site")));
    QTRY_VERIFY(f.state()->panelOpen());
    QMetaObject::invokeMethod(f.screen, "pushPage", Q_ARG(QVariant, key), Q_ARG(QVariant, key));
    const QString page = QStringLiteral("page-") + key;
    QTRY_VERIFY(f.shown(page));
    QQuickItem* shownPage = f.item(page);
    QTRY_VERIFY(f.window->activeFocusItem() &&
                (f.window->activeFocusItem() == shownPage || shownPage->isAncestorOf(f.window->activeFocusItem())));
    // Tab goes round the page's own controls, never into the chat behind it.
    for (int i = 0; i < 12; ++i) {
      f.key(Qt::Key_Tab);
      QQuickItem* focus = f.window->activeFocusItem();
      QVERIFY2(focus && (focus == shownPage || shownPage->isAncestorOf(focus)),
               qPrintable(focus ? focus->objectName() + QLatin1Char(' ') + QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("none")));
    }

    f.key(Qt::Key_Escape);
    QTRY_VERIFY(!f.shown(page));
    // The page took the key: the panel behind it stays.
    QVERIFY(f.state()->panelOpen());
  }

  void controlShortcuts() {
    ScreenFixture f(800);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("hello")));
    tavro::ChatController& chat = *f.chat.chat;
    const int search = chat.searchFocus();

    // Control+Shift+K and Alt variants do nothing.
    f.key(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    f.key(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(chat.searchFocus(), search);
    QVERIFY(!f.drawerOpen());

    // Narrow: Control+K opens the drawer, then its search field takes the focus.
    f.key(Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(f.drawerOpen());
    QTRY_COMPARE(chat.searchFocus(), search + 1);
    QTRY_VERIFY(findItem(f.overlayItem(QStringLiteral("sidebarDrawer")), QStringLiteral("recherche"))->hasActiveFocus());

    // Control+Shift+O closes the drawer and returns to the draft.
    QVERIFY(!chat.currentIdText().isEmpty());
    const int composer = chat.composerFocus();
    f.key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(!f.drawerOpen());
    QVERIFY(chat.currentIdText().isEmpty());
    QCOMPARE(chat.composerFocus(), composer + 1);
    QTRY_VERIFY(f.shown(QStringLiteral("emptyState")));

    // Docked: Control+K asks for the focus at once.
    f.setWidth(1280);
    f.key(Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(chat.searchFocus(), search + 2);
    QTRY_VERIFY(findItem(f.item(QStringLiteral("sidebarDocked")), QStringLiteral("recherche"))->hasActiveFocus());
  }

  void replyStreamsIntoOneDelegate() {
    tavro::test::WarningCollector warnings;
    ScreenFixture f(1280);
    f.chat.svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 10;
    QTRY_VERIFY(f.shown(QStringLiteral("emptyState")));
    QQuickItem* field = f.item(QStringLiteral("composerField"));
    QVERIFY(field);
    field->setProperty("text", QStringLiteral("hello"));
    QCOMPARE(f.chat.chat->composer()->text(), QStringLiteral("hello"));
    QMetaObject::invokeMethod(f.item(QStringLiteral("send")), "clicked");
    QTRY_COMPARE(f.chat.keys().size(), 2);
    const QString replyKey = f.chat.keys().last();
    QTRY_VERIFY(f.item(QStringLiteral("message-") + replyKey));
    QPointer<QQuickItem> row = f.item(QStringLiteral("message-") + replyKey);
    QVERIFY(f.chat.chat->replies()->replyInProgress());
    QVERIFY(f.chat.idle());

    // The same delegate shows the whole reply; the conversation exists.
    QTRY_VERIFY(f.item(QStringLiteral("answer-") + replyKey));
    QCOMPARE(f.item(QStringLiteral("message-") + replyKey), row.data());
    QVERIFY(row);
    const QString shown = f.item(QStringLiteral("answer-") + replyKey)->property("text").toString();
    QVERIFY2(shown.contains(QStringLiteral("Bien reçu")), qPrintable(shown));
    QCOMPARE(f.chat.chat->conversations()->records().size(), 1);
    QCOMPARE(f.chat.chat->currentIdText(), f.chat.chat->conversations()->records().first().id());
    QTRY_COMPARE(f.item(QStringLiteral("chatTitle"))->property("text").toString(),
                 f.chat.chat->conversations()->records().first().title());
    QVERIFY(visibleOnScreen(findItem(f.item(QStringLiteral("chatHeader")), QStringLiteral("starConversation"))));
    QVERIFY(f.chat.chat->composer()->text().isEmpty());
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  // A reply read aloud stops when another conversation opens, not when the
  // open one changes.
  void readAloudStopsWhenAnotherConversationOpens() {
    ScreenFixture f(1280);
    tavro::test::TtsScript script;
    tavro::TtsReadAloud voice([&script] { return std::make_unique<tavro::test::FakeTtsEngine>(script); });
    QVERIFY(f.chat.sendAndWait(QStringLiteral("hello")));
    const QString replyKey = f.chat.keys().last();
    QCoro::waitFor(voice.speak(replyKey, QStringLiteral("One.\n\nTwo."), QStringLiteral("en")));
    QCOMPARE(voice.speakingKey(), replyKey);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("again")));
    QCOMPARE(voice.speakingKey(), replyKey);
    QVERIFY(tavro::test::finish(f.chat.chat->opener()->openConversation(QStringLiteral("c_1"))).value);
    QTRY_VERIFY(voice.speakingKey().isEmpty());
  }

  // Read-aloud is offered only where its engine can speak: never when the
  // engine says at start that it cannot; when it fails only as it speaks,
  // that is said once and the button goes.
  void readAloudIsOfferedOnlyWhereItCanSpeak_data() {
    QTest::addColumn<bool>("cannotSpeak");
    QTest::newRow("the engine cannot speak here") << true;
    QTest::newRow("speaking fails") << false;
  }
  void readAloudIsOfferedOnlyWhereItCanSpeak() {
    QFETCH(bool, cannotSpeak);
    ScreenFixture f(1280);
    tavro::test::TtsScript script;
    script.cannotSpeak = cannotSpeak;
    script.failSpeak = true;
    tavro::TtsReadAloud voice([&script] { return std::make_unique<tavro::test::FakeTtsEngine>(script); });
    QCoro::waitFor(voice.probe());
    QCOMPARE(voice.available(), !cannotSpeak);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("hello")));
    const QString replyKey = f.chat.keys().last();
    QQuickItem* reply = nullptr;
    QTRY_VERIFY((reply = f.item(QStringLiteral("message-") + replyKey)));
    QTRY_VERIFY(findItem(reply, QStringLiteral("copier-reponse")) && findItem(reply, QStringLiteral("copier-reponse"))->isVisible());
    QQuickItem* button = findItem(reply, QStringLiteral("lire-a-voix-haute"));
    QVERIFY(button);
    if (cannotSpeak) {
      QVERIFY(!button->isVisible());
      QCOMPARE(script.spoken.size(), 0);
      return;
    }
    QVERIFY(button->isVisible());
    tavro::SnackHost::instance()->hide();
    QMetaObject::invokeMethod(button, "clicked");
    QTRY_COMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Reading aloud isn't available on this device."));
    QVERIFY(voice.speakingKey().isEmpty());
    QTRY_VERIFY(!button->isVisible());
  }

  void streamingNotifiesTheStreamingMessageOnly() {
    ScreenFixture f(1280);
    tavro::test::serveLongConversation(f.chat.svc, "c_long", 48);
    tavro::test::BatchedReply reply;
    reply.serve(f.chat.svc, "c_long");
    QVERIFY(tavro::test::finish(f.chat.chat->opener()->openConversation(QStringLiteral("c_long"))).value);
    f.chat.chat->composer()->setText(QStringLiteral("Et la suite ?"));
    (void)f.chat.chat->replies()->send();
    const QString replyKey = QStringLiteral("local-a1");
    QTRY_VERIFY(f.chat.at(replyKey).content().endsWith(reply.endOf(0)));
    QTRY_VERIFY(f.item(QStringLiteral("message-") + replyKey));

    // Every signal of the views of the other messages on screen.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    int views = 0;
    for (const tavro::ChatMessage& message : f.chat.chat->openMessages()) {
      const QString key = tavro::MessageListModel::rowKey(message);
      QQuickItem* view = key == replyKey ? nullptr : f.item(QStringLiteral("message-") + key);
      QObject* controller = view ? view->property("controller").value<QObject*>() : nullptr;
      if (!controller) continue;
      ++views;
      const QMetaObject* meta = controller->metaObject();
      for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
          spies.push_back(std::make_unique<QSignalSpy>(controller, "2" + meta->method(i).methodSignature()));
    }
    QVERIFY(views > 0);
    for (int batch = 1; batch < reply.batches; ++batch) {
      reply.release(batch - 1);
      QTRY_VERIFY(f.chat.at(replyKey).content().endsWith(reply.endOf(batch)));
      // The reply's own view shows the streamed text.
      QTRY_VERIFY(f.chat.chat->messages()
                      ->data(f.chat.chat->messages()->index(49), tavro::MessageListModel::ContentRole)
                      .toString()
                      .endsWith(reply.endOf(batch)));
    }
    for (const auto& spy : spies) QVERIFY2(spy->isEmpty(), spy->signal().constData());
    reply.release(reply.batches - 1);
    QVERIFY(f.chat.idle());
  }

  // A guest's first message, typed and sent with Enter on the home page:
  // the conversation's composer, which takes the home's place, has the keys,
  // so what is typed next goes into it.
  void aGuestsFirstMessageLeavesTheKeysInTheComposer() {
    ScreenFixture f(1280, true);
    QQuickItem* home = f.item(QStringLiteral("composerField"));
    QVERIFY(home);
    home->forceActiveFocus();
    QTRY_VERIFY(home->hasActiveFocus());
    for (char c : QByteArrayLiteral("hello")) QTest::keyClick(f.window.get(), c);
    QTest::keyClick(f.window.get(), Qt::Key_Return);
    QTRY_COMPARE(f.chat.keys().size(), 2);
    QTRY_VERIFY(f.chat.idle());
    QTRY_VERIFY(f.item(QStringLiteral("answer-") + f.lastReplyKey()));
    QTRY_VERIFY(f.window->activeFocusItem() && f.window->activeFocusItem()->objectName() == QStringLiteral("composerField") &&
                f.window->activeFocusItem()->isVisible());
    for (char c : QByteArrayLiteral("more")) QTest::keyClick(f.window.get(), c);
    QCOMPARE(f.chat.chat->composer()->text(), QStringLiteral("more"));
  }

  // The first message of a new conversation sent from the draft (its rows
  // are handed over to the conversation the service made), its reply
  // streamed, then another conversation opened: nothing of the old reply
  // stays drawn, and the conversation opened shows its own messages.
  // The same, with a conversation the session has not loaded yet: its rows
  // arrive after the switch.
  void openingAFetchedConversationAfterTheDraftLeavesNoOldRow_data() {
    QTest::addColumn<bool>("guest");
    QTest::addColumn<bool>("reopened");
    QTest::newRow("account") << false << false;
    QTest::newRow("guest") << true << false;
    QTest::newRow("guest, the new one opened again first") << true << true;
  }
  void openingAFetchedConversationAfterTheDraftLeavesNoOldRow() {
    QFETCH(bool, guest);
    QFETCH(bool, reopened);
    ScreenFixture f(1280, guest);
    QVERIFY(tavro::test::finish(f.chat.chat->conversations()->loadConversations()).done);
    QVERIFY(!f.chat.chat->conversations()->records().isEmpty());
    const QString fetched = f.chat.chat->conversations()->records().first().id();
    f.chat.svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 10;
    f.item(QStringLiteral("composerField"))->setProperty("text", QStringLiteral("hello"));
    QMetaObject::invokeMethod(f.item(QStringLiteral("send")), "clicked");
    QTRY_COMPARE(f.chat.keys().size(), 2);
    const QString draftReply = f.chat.keys().last();
    QVERIFY(f.chat.idle());
    QTRY_VERIFY(f.item(QStringLiteral("answer-") + draftReply));
    if (reopened) {
      // Its tile clicked while it is open: the service's copy replaces the
      // messages, which stay the same rows under their local keys, so no
      // view of theirs is dropped (a dropped reply view could stay drawn).
      const QStringList keys = f.chat.keys();
      const QPointer<QQuickItem> replyView = f.item(QStringLiteral("message-") + draftReply);
      QVERIFY(replyView);
      const QString made = f.chat.chat->currentIdText();
      // The streamed reply knows when it started; the service's copy does not.
      QVERIFY(f.chat.chat->openMessages().last().startedAt());
      f.chat.chat->opener()->open(made);
      QTRY_VERIFY(!f.chat.chat->openMessages().last().startedAt());
      QVERIFY(!f.chat.chat->loadingMessages());
      QVERIFY(f.chat.idle());
      QCOMPARE(f.chat.keys(), keys);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(replyView);
      QCOMPARE(replyView.data(), f.item(QStringLiteral("message-") + draftReply));
    }

    f.chat.chat->opener()->open(fetched);
    QTRY_COMPARE(f.chat.chat->messages()->conversationKey(), fetched);
    QTRY_VERIFY(!f.chat.chat->loadingMessages());
    QTRY_VERIFY(f.chat.chat->messages()->rowCount() > 0);
    QStringList expected;
    for (const tavro::ChatMessage& message : f.chat.chat->messages()->records())
      expected << QStringLiteral("message-") + tavro::MessageListModel::rowKey(message);
    std::sort(expected.begin(), expected.end());
    QTRY_COMPARE(shownNamed(f, QStringLiteral("message-")), expected);
    for (const QString& name : shownNamed(f, QStringLiteral("answer-")))
      QVERIFY2(name != QStringLiteral("answer-") + draftReply, qPrintable(name));
  }

  void openingAnotherConversationAfterTheDraftLeavesNoOldRow() {
    tavro::test::WarningCollector warnings;
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("an earlier subject")));
    const QString earlierId = f.chat.chat->currentIdText();
    QVERIFY(!earlierId.isEmpty());

    f.chat.chat->opener()->newConversation();
    QTRY_VERIFY(f.shown(QStringLiteral("emptyState")));
    f.chat.svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 10;
    f.item(QStringLiteral("composerField"))->setProperty("text", QStringLiteral("hello"));
    QMetaObject::invokeMethod(f.item(QStringLiteral("send")), "clicked");
    QTRY_COMPARE(f.chat.keys().size(), 2);
    const QString draftReply = f.chat.keys().last();
    QTRY_VERIFY(f.item(QStringLiteral("answer-") + draftReply));
    QVERIFY(f.chat.idle());
    QTRY_VERIFY(f.item(QStringLiteral("answer-") + draftReply)->property("text").toString().contains(
        QStringLiteral("Bien reçu")));
    QVERIFY(f.chat.chat->currentIdText() != earlierId);

    f.chat.chat->opener()->open(earlierId);
    const auto openKeys = [&f] {
      QStringList keys;
      for (const tavro::ChatMessage& message : f.chat.chat->messages()->records())
        keys << tavro::MessageListModel::rowKey(message);
      return keys;
    };
    QTRY_COMPARE(f.chat.chat->messages()->conversationKey(), earlierId);
    QTRY_VERIFY(!f.chat.chat->loadingMessages());
    const QStringList earlierKeys = openKeys();
    QCOMPARE(earlierKeys.size(), 2);
    QVERIFY(!earlierKeys.contains(draftReply));
    QStringList expected;
    for (const QString& key : earlierKeys) expected << QStringLiteral("message-") + key;
    std::sort(expected.begin(), expected.end());
    QTRY_COMPARE(shownNamed(f, QStringLiteral("message-")), expected);
    QTRY_COMPARE(shownNamed(f, QStringLiteral("answer-")), QStringList{QStringLiteral("answer-") + earlierKeys.last()});
    QCOMPARE(f.chat.chat->messages()->rowAt(1)->message().content(), f.chat.chat->openMessages().at(1).content());
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  void suggestionsOnlyUnderTheLastCreation() {
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("#script creation site")));
    const QString creationKey = f.lastReplyKey();
    const QString suggestions = QStringLiteral("suggestions-") + creationKey;
    QTRY_VERIFY(f.shown(suggestions));
    QCOMPARE(f.screen->property("pane").value<QObject*>()->property("suggestions").toStringList(),
             (QStringList{QStringLiteral("Ajouter une page de tarifs"), QStringLiteral("Passer en mode sombre"),
                          QStringLiteral("Ajouter un formulaire de contact")}));
    // The file block and the suggestions are not part of the prose.
    const QString prose = f.item(QStringLiteral("answer-") + creationKey)->property("text").toString();
    QVERIFY2(!prose.contains(QStringLiteral("suggestions")) && !prose.contains(QStringLiteral("<h1>")),
             qPrintable(prose));

    // A later reply without a creation takes them away, also while it streams.
    f.chat.svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 10;
    (void)f.chat.chat->replies()->sendText(QStringLiteral("hello"));
    QTRY_VERIFY(!f.shown(suggestions));
    QVERIFY(f.chat.idle());
    QVERIFY(f.screen->property("pane").value<QObject*>()->property("suggestionsKey").toString().isEmpty());
    QVERIFY(!f.shown(QStringLiteral("suggestions-") + f.lastReplyKey()));
  }

  void shortcutTable_data() {
    using S = tavro::ChatShortcut;
    using C = tavro::ChatShortcutContext;
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<C>("context");
    QTest::addColumn<S>("expected");
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int alt = Qt::AltModifier;
    const C drawerOpen{.drawerExists = true, .drawerOpen = true, .panelOpen = true, .wide = true};
    QTest::newRow("escape while editing, with modifiers")
        << int(Qt::Key_Escape) << shift << C{.editing = true, .drawerExists = true, .drawerOpen = true} << S::cancelEdit;
    QTest::newRow("escape: drawer before panel") << int(Qt::Key_Escape) << 0 << drawerOpen << S::closeDrawer;
    QTest::newRow("escape: panel") << int(Qt::Key_Escape) << 0 << C{.panelOpen = true, .wide = true} << S::closePanel;
    QTest::newRow("escape: hidden panel") << int(Qt::Key_Escape) << 0 << C{.panelOpen = true} << S::none;
    QTest::newRow("escape: nothing open") << int(Qt::Key_Escape) << 0 << C{} << S::none;
    QTest::newRow("ctrl k, drawer closed") << int(Qt::Key_K) << ctrl << C{.drawerExists = true} << S::openDrawerThenSearch;
    QTest::newRow("ctrl k, drawer open") << int(Qt::Key_K) << ctrl << drawerOpen << S::focusSearch;
    QTest::newRow("ctrl k, keypad flag") << int(Qt::Key_K) << (ctrl | int(Qt::KeypadModifier)) << C{} << S::focusSearch;
    QTest::newRow("ctrl shift k") << int(Qt::Key_K) << (ctrl | shift) << C{} << S::none;
    QTest::newRow("ctrl alt k") << int(Qt::Key_K) << (ctrl | alt) << C{} << S::none;
    QTest::newRow("k alone") << int(Qt::Key_K) << 0 << C{} << S::none;
    QTest::newRow("ctrl shift o") << int(Qt::Key_O) << (ctrl | shift) << drawerOpen << S::newConversation;
    QTest::newRow("ctrl o") << int(Qt::Key_O) << ctrl << C{} << S::none;
    QTest::newRow("ctrl alt shift o") << int(Qt::Key_O) << (ctrl | alt | shift) << C{} << S::none;
    QTest::newRow("another page on top") << int(Qt::Key_Escape) << 0 << C{.onTop = false, .editing = true} << S::none;
  }

  void shortcutTable() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(tavro::ChatShortcutContext, context);
    QFETCH(tavro::ChatShortcut, expected);
    QCOMPARE(tavro::chatShortcutFor(key, Qt::KeyboardModifiers(modifiers), context), expected);
  }

  void starIsShownAtOnceAndPutBackWhenRefused() {
    ScreenFixture f(1280);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("hello")));
    auto* pane = f.screen->property("pane").value<tavro::ChatPaneController*>();
    QQuickItem* star = findItem(f.item(QStringLiteral("chatHeader")), QStringLiteral("starConversation"));
    QTRY_VERIFY(visibleOnScreen(star));
    tavro::test::NoticeSpy failed;
    // The list reload after the reply would otherwise answer after the star.
    QTRY_VERIFY(f.chat.requests("GET", "/api/conversations") >= 1 &&
                !f.chat.chat->conversations()->loadingConversations());

    QMetaObject::invokeMethod(star, "clicked");
    QVERIFY(pane->starred());
    QTRY_VERIFY(f.chat.requests("PATCH", "/api/conversations/") == 1);
    QTRY_VERIFY(f.chat.chat->current()->starred());
    QVERIFY(failed.isEmpty());

    f.chat.svc.on("PATCH", "/api/conversations/([^/]+)", tavro::fake::Response::error(500, "internal"));
    QMetaObject::invokeMethod(star, "clicked");
    QVERIFY(!pane->starred());
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY(pane->starred());
    QVERIFY(failed.texts.first().startsWith(l10n().saveFailed(QString()).left(10)));

    // The draft has no star.
    f.chat.chat->opener()->newConversation();
    QTRY_VERIFY(!visibleOnScreen(star));
  }

  void emptyStateCards_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("twoColumns");
    QTest::newRow("wide") << 1280 << true;
    QTest::newRow("narrow") << 600 << false;
  }

  void emptyStateCards() {
    QFETCH(int, width);
    QFETCH(bool, twoColumns);
    ScreenFixture f(width);
    QTRY_VERIFY(f.shown(QStringLiteral("emptyState")));
    QVERIFY(f.shown(QStringLiteral("suggestion-site")));
    QVERIFY(!f.item(QStringLiteral("suggestion-plan")));
    QQuickItem* first = f.item(QStringLiteral("suggestion-search"));
    QQuickItem* second = f.item(QStringLiteral("suggestion-write"));
    QQuickItem* third = f.item(QStringLiteral("suggestion-explain"));
    // Laid out in the next frame.
    QTRY_COMPARE(first->y() == second->y(), twoColumns);
    QCOMPARE(first->x() == third->x(), true);
    QCOMPARE(first->width(), second->width());
    if (twoColumns) QCOMPARE(first->height(), second->height());
    QCOMPARE(f.shown(QStringLiteral("disclaimer")), twoColumns);

    // A card sends its prompt as the first message; the composer keeps its text.
    f.chat.chat->composer()->setText(QStringLiteral("draft"));
    QMetaObject::invokeMethod(f.item(QStringLiteral("suggestion-write")), "clicked");
    QVERIFY(f.chat.idle());
    QCOMPARE(f.chat.chat->openMessages().first().content(), l10n().suggestWriteText());
    QCOMPARE(f.chat.chat->composer()->text(), QStringLiteral("draft"));
  }
};

TAVRO_APP_TEST_MAIN(TestChatScreen)
#include "tst_chat_screen.moc"
