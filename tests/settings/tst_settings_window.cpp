// The settings window offscreen against the fake service: the dialog and
// page forms by the main window's size, two panes or the list alone by the
// content's width, the section asked for, the list's rows for an account and
// a guest, and leaving when the session ends. With TAVRO_SCREENSHOT_DIR set
// (under Xvfb), pictures of the dialog and of the list alone.

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "demo/demo_accounts.h"
#include "demo/organization.h"
#include "platform/browser_readiness.h"
#include "settings/settings_screen.h"
#include "sidebar/sidebar_controller.h"
#include "support/chat_screen_window.h"
#include "settings/settings_sections.h"
#include "services/settings_route.h"
#include "support/screen_test.h"
#include "util/file_export.h"
#include "util/file_export_io.h"

using tavro::SettingsController;
using tavro::test::SettingsScreen;
using tavro::test::Who;

namespace {

// The item painted on top at `scene` under `item`, siblings taken in their
// painting order (by z, then by creation).
QQuickItem* topmostAt(QQuickItem* item, QPointF scene) {
  QList<QQuickItem*> children = item->childItems();
  std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    QQuickItem* child = *it;
    if (child->isVisible() && child->contains(child->mapFromScene(scene))) return topmostAt(child, scene);
  }
  return item;
}

// Lines logged while it lives (warnings of the QML engine and of Qt Quick).
struct LoggedLines {
  static inline QStringList lines;
  static inline QtMessageHandler previous = nullptr;
  LoggedLines() {
    lines.clear();
    previous = qInstallMessageHandler(&LoggedLines::keep);
  }
  ~LoggedLines() { qInstallMessageHandler(previous); }
  static void keep(QtMsgType type, const QMessageLogContext& context, const QString& line) {
    lines << line;
    if (previous) previous(type, context, line);
  }
  /// The lines that name a layout or focus fault.
  static QStringList faults() {
    QStringList found;
    for (const QString& line : std::as_const(lines))
      if (line.contains(QLatin1String("Polish loop")) || line.contains(QLatin1String("binding loop"), Qt::CaseInsensitive) ||
          line.contains(QLatin1String("activeFocusOnTab")))
        found << line;
    return found;
  }
};

// One notch of the wheel, down, at `at` in the window.
void wheelAt(QQuickWindow* window, QPointF at) {
  QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QGuiApplication::sendEvent(window, &wheel);
}

// The scroll bar a Flickable carries (ScrollBar.vertical).
QQuickItem* scrollBarOf(QQuickItem* flickable) {
  for (QQuickItem* child : flickable->childItems())
    if (child->inherits("QQuickScrollBar")) return child;
  return nullptr;
}

// The text of a settings row's title.
QQuickItem* rowTitle(QQuickItem* row) {
  const QString title = row->property("title").toString();
  for (QQuickItem* text : row->findChildren<QQuickItem*>())
    if (text->inherits("QQuickText") && text->property("text").toString() == title) return text;
  return nullptr;
}

// Puts the demo account into an organization it owns, with one invitation.
void ownOrganization(tavro::test::ScreenFixture& f) {
  std::lock_guard lock(f.svc.state().lock());
  tavro::fake::DemoAccounts& a = f.accounts();
  std::string self;
  for (const auto& [id, account] : a.accounts)
    if (account.user.value("email", std::string()) == "demo@tavro.app") self = id;
  tavro::fake::DemoOrganization org;
  org.id = "org_resize";
  org.name = "Atelier Sud";
  org.status = "active";
  org.seats = 6;
  org.members = {{tavro::fake::demoAddAccount(a, "mia@atelier.example", "", "Mia"), "member"}, {self, "owner"}};
  tavro::fake::organizationDemo(f.svc).organizations[org.id] = org;
}

}  // namespace

class TestSettingsWindow : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestSettingsWindow() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  void init() { app_->locale.select(QStringLiteral("en")); }

  void formFollowsTheMainWindow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<double>("dialogHeight");
    QTest::newRow("1000 x 560") << 1000 << 560 << true << 512.0;
    QTest::newRow("999 x 560") << 999 << 560 << false << 0.0;
    QTest::newRow("1000 x 559") << 1000 << 559 << false << 0.0;
    QTest::newRow("1200 x 700") << 1200 << 700 << true << 652.0;
    QTest::newRow("1200 x 1000") << 1200 << 1000 << true << 680.0;
  }
  void formFollowsTheMainWindow() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, dialog);
    QFETCH(double, dialogHeight);
    SettingsScreen s(width, height);
    QVERIFY(s.push());
    QCOMPARE(s.settings->property("dialog").toBool(), dialog);
    QQuickItem* frame = s.item(dialog ? QStringLiteral("fenetre-parametres") : QStringLiteral("page-parametres"));
    QVERIFY(frame);
    if (dialog) {
      QCOMPARE(frame->width(), 900.0);
      QCOMPARE(frame->height(), dialogHeight);
      // The dialog always has room for two panes, with the narrower list.
      QTRY_VERIFY(s.visible(QStringLiteral("liste-sections")));
      QCOMPARE(s.item(QStringLiteral("liste-sections"))->width(), 290.0);
      QCOMPARE(s.state()->selected(), QStringLiteral("profile"));
      QTRY_VERIFY(s.visible(QStringLiteral("section-profil")));
      if (height == 1000) s.shoot(app_->locale, QStringLiteral("settings-dialog"));
    }
    // Opened once: asking again gives the same window.
    QCOMPARE(tavro::SettingsLauncher::instance()->pushSettings(s.item(QStringLiteral("dessous")), s.chat.get(),
                                                               s.session.get(), QString()),
             s.settings);
  }

  // Resizing the main window while the window is open changes its form: a
  // dialog 900 wide never stays in a window narrower than that. The section
  // shown stays shown: beside the list, or pushed over it.
  void formFollowsAResizeWhileOpen() {
    SettingsScreen s(1200, 700);
    QVERIFY(s.push(QStringLiteral("usage")));
    QVERIFY(s.settings->property("dialog").toBool());
    QTRY_VERIFY(s.visible(QStringLiteral("liste-sections")));
    struct Step {
      int width, height;
      bool dialog;
      double frameWidth;
      const char* list;
    };
    const Step steps[] = {
        {700, 700, false, 700, "page-section-usage"},
        {1200, 700, true, 900, "liste-sections"},
        {1200, 500, false, 1200, "liste-sections"},
        {420, 800, false, 420, "page-section-usage"},
    };
    for (const Step& step : steps) {
      s.window->resize(step.width, step.height);
      QTRY_COMPARE(s.settings->property("dialog").toBool(), step.dialog);
      QQuickItem* frame = s.item(step.dialog ? QStringLiteral("fenetre-parametres") : QStringLiteral("page-parametres"));
      QVERIFY(frame);
      QTRY_COMPARE(frame->width(), step.frameWidth);
      QTRY_VERIFY(s.visible(QLatin1String(step.list)));
      // The section chosen stays chosen through every form.
      QCOMPARE(s.state()->selected(), QStringLiteral("usage"));
    }
  }

  // The keyboard focus reaching a row below the fold scrolls the list or
  // the page to it.
  void focusScrollsIntoView_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("target");
    QTest::newRow("section list") << "liste-sections" << "section-support";
    QTest::newRow("usage page") << "volet-section" << "utiliser-r-1";
  }

  void focusScrollsIntoView() {
    QFETCH(QString, view);
    QFETCH(QString, target);
    SettingsScreen s(1200, 500);
    QVERIFY(s.push(QStringLiteral("usage")));
    QTRY_VERIFY(s.visible(target));
    QQuickItem* flickable = s.item(view);
    QQuickItem* item = s.item(target);
    QVERIFY(flickable && item);
    const auto top = [&] { return item->mapToItem(flickable, QPointF(0, 0)).y(); };
    // The rows above it may still be arriving: wait until the page has pushed it below.
    QTRY_VERIFY2(top() + item->height() > flickable->height(), "the row starts out of sight");
    // The focus follows a key, as Tab's does.
    QTest::keyClick(s.window.get(), Qt::Key_Shift);
    item->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(top() >= 0 && top() + item->height() <= flickable->height());
  }

  // After a dialog of a page closes, the keys are the window's again (Escape
  // goes back or closes it, not to the screen behind), and the short message
  // its action ends with shows above the window.
  void afterADialogKeysAndMessagesReachTheWindow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("closes");
    QTest::newRow("dialog form") << 1200 << true;
    QTest::newRow("page form") << 700 << false;
  }
  void afterADialogKeysAndMessagesReachTheWindow() {
    QFETCH(int, width);
    QFETCH(bool, closes);
    SettingsScreen s(width, 900);
    QVERIFY(s.push(QStringLiteral("data")));
    QTRY_VERIFY(s.visible(QStringLiteral("supprimer-conversations")));
    QVERIFY(s.press(QStringLiteral("supprimer-conversations")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    // Its two buttons, of different heights, put their labels on one line.
    QQuickItem* cancel = s.any(QStringLiteral("confirmation-annuler"));
    QQuickItem* ok = s.any(QStringLiteral("confirmation-ok"));
    QVERIFY(cancel && ok);
    QCOMPARE(cancel->mapToScene(QPointF(0, cancel->height() / 2)).y(), ok->mapToScene(QPointF(0, ok->height() / 2)).y());
    QVERIFY(s.press(QStringLiteral("confirmation-ok")));
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("confirmation")));
    QTRY_VERIFY(!s.snack().isEmpty());

    // Under the popups' layer, the topmost item under the message's text is
    // the message.
    QQuickItem* text = s.any(QStringLiteral("snackText"));
    QVERIFY(text);
    QTRY_VERIFY(text->isVisible() && text->width() > 0);
    const QPointF centre = text->mapToScene(QPointF(text->width() / 2, text->height() / 2));
    QQuickItem* top = topmostAt(s.window->property("contentItem").value<QQuickItem*>(), centre);
    QQuickItem* bar = s.any(QStringLiteral("snackBar"));
    QVERIFY(top && (top == bar || bar->isAncestorOf(top)));

    QTRY_VERIFY(s.window->activeFocusItem() &&
                (s.window->activeFocusItem() == s.settings || s.settings->isAncestorOf(s.window->activeFocusItem())));
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    if (closes) {
      QTRY_VERIFY(!s.open());
    } else {
      QTRY_COMPARE(s.item(QStringLiteral("pile-parametres"))->property("depth").toInt(), 1);
      QVERIFY(s.open());
    }
  }

  // In the list-alone layout, a row chosen with the pointer keeps the focus
  // as the list slides away: the keys must stay with the window (Escape back
  // to the list, Tab into the page).
  void keysStayWithTheWindowAfterAPointerChoice() {
    SettingsScreen s(700, 800);
    QVERIFY(s.push());
    QTRY_VERIFY(s.visible(QStringLiteral("section-appearance")));
    QQuickItem* row = s.any(QStringLiteral("section-appearance"));
    row->forceActiveFocus(Qt::MouseFocusReason);
    QVERIFY(s.press(QStringLiteral("section-appearance")));
    QTRY_COMPARE(s.item(QStringLiteral("pile-parametres"))->property("depth").toInt(), 2);
    QTRY_VERIFY(!s.item(QStringLiteral("pile-parametres"))->property("busy").toBool());
    QTRY_VERIFY(!row->isVisible());
    QQuickItem* focus = s.window->activeFocusItem();
    QVERIFY2(focus && (focus == s.settings || s.settings->isAncestorOf(focus)),
             qPrintable(focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("none")));
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QTRY_COMPARE(s.item(QStringLiteral("pile-parametres"))->property("depth").toInt(), 1);
    QVERIFY(s.open());
  }

  void pageLayoutFollowsItsWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("twoPanes");
    QTest::newRow("840 wide") << 840 << true;
    QTest::newRow("900 wide") << 900 << true;
    QTest::newRow("839 wide") << 839 << false;
  }
  void pageLayoutFollowsItsWidth() {
    QFETCH(int, width);
    QFETCH(bool, twoPanes);
    SettingsScreen s(width, 500);
    QVERIFY(s.push());
    QVERIFY(!s.settings->property("dialog").toBool());
    QTRY_COMPARE(s.visible(QStringLiteral("liste-sections")), twoPanes);
    QCOMPARE(s.visible(QStringLiteral("liste-sections-seule")), !twoPanes);
    if (twoPanes) {
      QCOMPARE(s.item(QStringLiteral("liste-sections"))->width(), 330.0);
    } else {
      // Without a section asked for, nothing is pushed over the list.
      QTest::qWait(20);
      QCOMPARE(s.item(QStringLiteral("pile-parametres"))->property("depth").toInt(), 1);
      QVERIFY(s.press(QStringLiteral("section-appearance")));
      QTRY_VERIFY(s.visible(QStringLiteral("section-apparence")));
      QTest::keyClick(s.window.get(), Qt::Key_Escape);
      QTRY_COMPARE(s.item(QStringLiteral("pile-parametres"))->property("depth").toInt(), 1);
      QVERIFY(s.open());
      QTest::keyClick(s.window.get(), Qt::Key_Escape);
      QTRY_VERIFY(!s.open());
    }
  }

  void pageColumnStaysAgainstTheStartEdge_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << QStringLiteral("en");
    QTest::newRow("right to left") << QStringLiteral("ar");
  }
  void pageColumnStaysAgainstTheStartEdge() {
    QFETCH(QString, language);
    app_->locale.select(language);
    SettingsScreen s(1400, 500);
    const size_t accountReads = s.requests("GET", "/api/me");
    QVERIFY(s.push(QStringLiteral("profile")));
    // Opening asks for the account and usage again.
    QTRY_VERIFY(s.requests("GET", "/api/me") > accountReads);
    QQuickItem* pane = s.item(QStringLiteral("volet-section"));
    QQuickItem* column = s.item(QStringLiteral("colonne-section"));
    QTRY_VERIFY(pane && column && pane->width() > 1000);
    QCOMPARE(column->width(), 640.0);
    const double x = column->mapToItem(pane, QPointF()).x();
    QCOMPARE(x, language == QLatin1String("ar") ? pane->width() - 24 - 640 : 24.0);
  }

  void askedSectionIsPushedOnceAfterAFrame() {
    SettingsScreen s(700, 800);
    QVERIFY(s.push(QStringLiteral("billing")));
    QQuickItem* stack = s.item(QStringLiteral("pile-parametres"));
    // The list first, then the section's page after the frame.
    QCOMPARE(stack->property("depth").toInt(), 1);
    QTRY_COMPARE(stack->property("depth").toInt(), 2);
    QVERIFY(s.visible(QStringLiteral("page-section-billing")));
    // Back shows the list; resizing does not push it again.
    QMetaObject::invokeMethod(s.settings, "back");
    QTRY_COMPARE(stack->property("depth").toInt(), 1);
    s.window->setWidth(1200);
    QTRY_VERIFY(s.visible(QStringLiteral("liste-sections")));
    QCOMPARE(s.state()->selected(), QStringLiteral("billing"));
    s.window->setWidth(700);
    QTRY_VERIFY(s.visible(QStringLiteral("liste-sections-seule")));
    QTest::qWait(30);
    QCOMPARE(stack->property("depth").toInt(), 1);
    s.shoot(app_->locale, QStringLiteral("settings-page-list"));
  }

  void goingToAnotherSectionReplacesThePage() {
    SettingsScreen s(700, 800);
    QVERIFY(s.push(QStringLiteral("usage")));
    QQuickItem* stack = s.item(QStringLiteral("pile-parametres"));
    QTRY_COMPARE(stack->property("depth").toInt(), 2);
    QMetaObject::invokeMethod(s.settings, "goToSection", Q_ARG(QVariant, QStringLiteral("billing")));
    QTRY_VERIFY(s.visible(QStringLiteral("page-section-billing")));
    QCOMPARE(stack->property("depth").toInt(), 2);
    // Back returns to the list, not to the page replaced.
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QTRY_COMPARE(stack->property("depth").toInt(), 1);
    QVERIFY(s.open());
  }

  void dialogTakesTheKeyboard() {
    SettingsScreen s(1200, 800);
    QVERIFY(s.push());
    QTRY_VERIFY(s.visible(QStringLiteral("section-profile")));
    // Tab walks into the window's controls; Escape closes it.
    QTest::keyClick(s.window.get(), Qt::Key_Tab);
    QQuickItem* focused = s.window->activeFocusItem();
    QVERIFY(focused);
    QVERIFY(s.settings->isAncestorOf(focused));
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!s.open());
  }

  // Tab and Shift+Tab go round the window's own controls, in the dialog and
  // in the page form alike, never on to the screen behind it.
  void tabGoesRoundTheWindow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("section");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const auto& [width, section] : {std::pair{1200, "billing"}, std::pair{700, ""}}) {
      QTest::addRow("%d, Tab", width) << width << QString::fromLatin1(section) << Qt::KeyboardModifiers();
      QTest::addRow("%d, Shift+Tab", width) << width << QString::fromLatin1(section)
                                            << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
  }
  void tabGoesRoundTheWindow() {
    QFETCH(int, width);
    QFETCH(QString, section);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    SettingsScreen s(width, 800);
    QVERIFY(s.push(section));
    QTRY_VERIFY(s.item(section.isEmpty() ? QStringLiteral("liste-sections-seule") : QStringLiteral("forfait-actuel")));
    QSet<QQuickItem*> seen;
    QQuickItem* first = nullptr;
    bool round = false;
    for (int i = 0; i < 80 && !round; ++i) {
      QTest::keyClick(s.window.get(), Qt::Key_Tab, modifiers);
      QQuickItem* focused = s.window->activeFocusItem();
      QVERIFY2(focused && s.settings->isAncestorOf(focused), qPrintable(QStringLiteral("step %1").arg(i)));
      if (!first) first = focused;
      else round = focused == first;
      seen.insert(focused);
    }
    QVERIFY(round);
    QVERIFY(seen.size() >= 5);
  }

  void askedSectionIsSelectedInTheDialog() {
    SettingsScreen s(1200, 800);
    QVERIFY(s.push(QStringLiteral("billing")));
    QCOMPARE(s.state()->selected(), QStringLiteral("billing"));
    QTRY_VERIFY(s.visible(QStringLiteral("section-forfait")) || s.item(QStringLiteral("section-forfait")));
    QVERIFY(s.press(QStringLiteral("section-data")));
    QCOMPARE(s.state()->selected(), QStringLiteral("data"));
    QTRY_VERIFY(s.visible(QStringLiteral("section-donnees")));
  }

  // A feature below the settings opens the window through the route: the
  // launcher opens it with the session it was given, and the route tells
  // while it is shown.
  void routeOpensTheWindowOfTheSession() {
    SettingsScreen s(1200, 800);
    auto* launcher = tavro::SettingsLauncher::instance();
    auto* route = tavro::SettingsRoute::instance();
    launcher->setChat(s.chat.get());
    launcher->setSession(s.session.get());
    QSignalSpy shown(route, &tavro::SettingsRoute::shownChanged);
    route->open(s.item(QStringLiteral("dessous")), QStringLiteral("billing"));
    QVERIFY(s.open());
    QVERIFY(route->shown());
    s.settings = launcher->current();
    QCOMPARE(s.settings->property("chat").value<tavro::ChatController*>(), s.chat.get());
    QCOMPARE(s.settings->property("session").value<tavro::SessionController*>(), s.session.get());
    QCOMPARE(s.state()->selected(), QStringLiteral("billing"));
    // The window closing itself is told too.
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!s.open());
    QVERIFY(!route->shown());
    route->open(s.item(QStringLiteral("dessous")), QString());
    QVERIFY(route->shown());
    route->close();
    QVERIFY(!s.open());
    QVERIFY(!route->shown());
    QCOMPARE(shown.count(), 4);
  }

  void rowsForAnAccountAndAGuest_data() {
    QTest::addColumn<bool>("guest");
    QTest::newRow("account") << false;
    QTest::newRow("guest") << true;
  }
  void rowsForAnAccountAndAGuest() {
    QFETCH(bool, guest);
    SettingsScreen s(1200, 900, guest ? Who::guest : Who::account, [](tavro::test::ScreenFixture& f) {
      std::lock_guard lock(f.svc.state().lock());
      tavro::fake::DemoAccounts& a = f.accounts();
      a.features = {{"connectors", {{"available", true}}}, {"messaging", {"telegram"}}};
      a.usage = {{"window", {{"percent", 42}}}, {"week", {{"percent", 5}}}, {"plan", {{"key", "team"}}}};
    });
    (void)tavro::test::finish(s.chat->init());
    QVERIFY(s.push());
    SettingsController* state = s.state();
    if (guest) {
      QCOMPARE(state->rowKeys(), QStringList({"profile", "appearance", "language", "capabilities", "device", "usage",
                                              "billing", "organization", "account", "data", "support"}));
      QCOMPARE(state->headerName(), l10n().planGuest());
      QVERIFY(state->guestNote());
      QTRY_VERIFY(s.visible(QStringLiteral("note-invite")));
    } else {
      QTRY_COMPARE(state->rowKeys(),
                   QStringList({"profile", "appearance", "language", "capabilities", "connectors", "device",
                                "messaging", "usage", "billing", "organization", "account", "data", "support"}));
      QCOMPARE(state->headerLine(), QStringLiteral("demo@tavro.app"));
      QVERIFY(!state->guestNote());
      // The values at the rows' ends.
      QTRY_COMPARE(state->card(4).at(0).value, QStringLiteral("42%"));
      QCOMPARE(state->card(4).at(2).value, l10n().planTeam());
      QCOMPARE(state->card(0).at(1).value, l10n().themeAuto());
    }
  }

  void leavesWhenTheSessionEnds_data() {
    QTest::addColumn<bool>("signOut");
    QTest::newRow("sign-out") << true;
    QTest::newRow("another generation") << false;
  }
  void leavesWhenTheSessionEnds() {
    QFETCH(bool, signOut);
    SettingsScreen s(1200, 800);
    QVERIFY(s.push(QStringLiteral("data")));
    QTRY_VERIFY(s.visible(QStringLiteral("supprimer-conversations")));
    QVERIFY(s.press(QStringLiteral("supprimer-conversations")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    if (signOut)
      (void)tavro::test::finish(s.session->logout());
    else
      (void)tavro::test::finish(s.session->restore());
    QTRY_VERIFY(!s.open());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("confirmation")));
    QCOMPARE(s.requests("DELETE", "/api/conversations"), size_t(0));
  }

  void secondSnackReplacesTheFirst() {
    SettingsScreen s(1200, 800);
    QVERIFY(tavro::SnackHost::instance()->show(QStringLiteral("one")));
    QVERIFY(tavro::SnackHost::instance()->show(QStringLiteral("two")));
    QCOMPARE(s.text(QStringLiteral("snackText")), QStringLiteral("two"));
  }

  void userMenuOpensTheWindow() {
    SettingsScreen s(1280, 800);
    tavro::test::ChatScreenWindow screen;
    screen.open(s.chat.get(), s.session.get());
    // A creation panel behind the window, which Escape would close (its
    // page needs no browser engine here).
    tavro::markBrowserUnavailable();
    s.chat->composer()->setText(QStringLiteral("#script creation site"));
    (void)s.chat->replies()->send();
    auto* chatScreen = screen.screen->property("state").value<QObject*>();
    QTRY_VERIFY(chatScreen->property("panelOpen").toBool());
    auto* sidebar = screen.screen->property("sidebarState").value<tavro::SidebarController*>();
    QVERIFY(sidebar);
    sidebar->act(QStringLiteral("settings"));
    QTRY_VERIFY(s.open());
    QCOMPARE(tavro::SettingsLauncher::instance()->current()->window(), screen.window.get());
    QTRY_VERIFY(screen.shown(QStringLiteral("fenetre-parametres")));
    QVERIFY(!screen.shown(QStringLiteral("page-settings")));
    // The window takes the key: the panel behind it stays.
    QTest::keyClick(screen.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!s.open());
    QVERIFY(chatScreen->property("panelOpen").toBool());
  }

  void guestUpsellOpensTheSignInScreen() {
    SettingsScreen s(1200, 800, Who::guest);
    QVERIFY(s.push(QStringLiteral("profile")));
    QTRY_VERIFY(s.visible(QStringLiteral("invite-creer-compte")));
    QVERIFY(!s.visible(QStringLiteral("profil-nom")));
    QVERIFY(s.press(QStringLiteral("invite-creer-compte")));
    QTRY_VERIFY(!s.open());
    QCOMPARE(s.window->property("accountScreens").toInt(), 1);
  }

  // The wheel over the dialog, its dimmed surround or a page that does not
  // scroll never reaches the screen behind the window.
  void wheelStaysInTheWindow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("over");
    QTest::newRow("dialog, dimmed surround") << 1200 << "surround";
    QTest::newRow("dialog, title bar") << 1200 << "title";
    QTest::newRow("dialog, short page") << 1200 << "page";
    QTest::newRow("page form, short page") << 700 << "page";
  }
  void wheelStaysInTheWindow() {
    QFETCH(int, width);
    QFETCH(QString, over);
    SettingsScreen s(width, 800);
    QQuickItem* behind = s.item(QStringLiteral("derriere-defilant"));
    QVERIFY(behind);
    // Uncovered, the list behind follows the wheel.
    wheelAt(s.window.get(), QPointF(width / 2.0, 400));
    QCOMPARE(s.window->property("wheelsBehind").toInt(), 1);
    QTRY_VERIFY(behind->property("contentY").toReal() > 0);
    QMetaObject::invokeMethod(behind, "cancelFlick");
    behind->setProperty("contentY", 0.0);
    QTRY_VERIFY(!behind->property("moving").toBool());

    QVERIFY(s.push(QStringLiteral("language")));
    QTRY_VERIFY(s.visible(QStringLiteral("page-section-language")) || s.visible(QStringLiteral("liste-sections")));
    QTRY_VERIFY(s.shown(QStringLiteral("volet-section")));
    QQuickItem* frame = s.shown(s.settings->property("dialog").toBool() ? QStringLiteral("fenetre-parametres")
                                                                         : QStringLiteral("page-parametres"));
    QVERIFY(frame);
    const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    const QPointF at = over == u"surround" ? QPointF(box.left() / 2, 400)
                       : over == u"title"  ? QPointF(box.center().x(), box.top() + 30)
                                           : QPointF(box.right() - 60, box.bottom() - 30);
    wheelAt(s.window.get(), at);
    QCOMPARE(s.window->property("wheelsBehind").toInt(), 1);
    QCOMPARE(behind->property("contentY").toReal(), 0.0);
    QVERIFY(!behind->property("moving").toBool());
    QVERIFY(s.open());
  }

  // A section chosen beside the list opens at its top, its title in sight,
  // whatever the last one showed.
  void aNewSectionStartsAtItsTop() {
    SettingsScreen s(1200, 600);
    QVERIFY(s.push(QStringLiteral("usage")));
    QQuickItem* pane = nullptr;
    QTRY_VERIFY(s.visible(QStringLiteral("section-utilisation")) && (pane = s.shown(QStringLiteral("volet-section"))));
    QTRY_VERIFY(pane->property("contentHeight").toReal() > pane->height() + 60);
    pane->setProperty("contentY", pane->property("contentHeight").toReal() - pane->height());
    QVERIFY(pane->property("contentY").toReal() > 60);
    QVERIFY(s.press(QStringLiteral("section-account")));
    QTRY_VERIFY(s.visible(QStringLiteral("section-compte")));
    QTRY_VERIFY((pane = s.shown(QStringLiteral("volet-section"))) && pane->property("contentHeight").toReal() > pane->height());
    QCOMPARE(pane->property("contentY").toReal(), pane->property("originY").toReal());
  }

  // No section's title is cut at the list's width, in any language: a long
  // one (German, French) takes a second line.
  void sectionTitlesAreWhole_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"ar", "de", "en", "es", "fr", "pt"}) QTest::newRow(language) << QString::fromLatin1(language);
  }
  void sectionTitlesAreWhole() {
    QFETCH(QString, language);
    app_->locale.select(language);
    SettingsScreen s(1200, 900, Who::account, [](tavro::test::ScreenFixture& f) {
      std::lock_guard lock(f.svc.state().lock());
      tavro::fake::DemoAccounts& a = f.accounts();
      a.features = {{"connectors", {{"available", true}}}, {"messaging", {"telegram"}}};
      a.usage = {{"window", {{"percent", 42}}}, {"week", {{"percent", 5}}}, {"plan", {{"key", "team"}}}};
    });
    (void)tavro::test::finish(s.chat->init());
    QVERIFY(s.push());
    QTRY_COMPARE(s.state()->rowKeys().size(), qsizetype(13));
    QQuickItem* list = nullptr;
    QTRY_VERIFY((list = s.shown(QStringLiteral("liste-sections"))));
    QCOMPARE(list->width(), 290.0);
    // The values at the rows' ends are there.
    QTRY_VERIFY(!s.state()->card(4).at(0).value.isEmpty());
    s.window->grabWindow();
    for (const QString& key : s.state()->rowKeys()) {
      QQuickItem* row = SettingsScreen::shownUnder(list, QStringLiteral("section-") + key);
      QVERIFY2(row, qPrintable(key));
      QQuickItem* title = rowTitle(row);
      QVERIFY2(title, qPrintable(key));
      const QString what = key + QStringLiteral(": ") + title->property("text").toString();
      QVERIFY2(!title->property("truncated").toBool(), qPrintable(what));
      QVERIFY2(title->property("contentWidth").toReal() <= title->width() + 0.5, qPrintable(what));
    }
    app_->locale.select(QStringLiteral("en"));
  }

  // The scroll bars of the list and of the page end short of the dialog's
  // rounded bottom corners, on the left as well in Arabic.
  void scrollBarsKeepOffTheRoundedCorners_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << QStringLiteral("en");
    QTest::newRow("right to left") << QStringLiteral("ar");
  }
  void scrollBarsKeepOffTheRoundedCorners() {
    QFETCH(QString, language);
    app_->locale.select(language);
    SettingsScreen s(1200, 600);
    QVERIFY(s.push(QStringLiteral("usage")));
    QQuickItem* frame = s.item(QStringLiteral("fenetre-parametres"));
    QVERIFY(frame);
    const qreal radius = frame->property("radius").toReal();
    QCOMPARE(radius, 20.0);
    QTRY_VERIFY(s.visible(QStringLiteral("section-utilisation")));
    for (const QString& name : {QStringLiteral("volet-section"), QStringLiteral("liste-sections")}) {
      QQuickItem* view = nullptr;
      QTRY_VERIFY((view = s.shown(name)) && view->property("contentHeight").toReal() > view->height());
      QQuickItem* bar = scrollBarOf(view);
      QVERIFY2(bar, qPrintable(name));
      view->setProperty("contentY", view->property("contentHeight").toReal() - view->height());
      auto* handle = bar->property("contentItem").value<QQuickItem*>();
      QVERIFY(handle);
      QTRY_VERIFY2(handle->mapToItem(frame, QPointF(0, handle->height())).y() <= frame->height() - radius + 0.5,
                   qPrintable(name));
      const QPointF barEnd = bar->mapToItem(frame, QPointF(0, bar->height() - bar->property("bottomInset").toReal()));
      QVERIFY2(barEnd.y() <= frame->height() - radius + 0.5, qPrintable(name));
    }
    app_->locale.select(QStringLiteral("en"));
  }

  // Across the 1000 and 840 px thresholds, in both directions, the page shown
  // stays, with what it holds: typed text, an open question, the addresses of
  // an invitation.
  void stateSurvivesTheChangesOfForm_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("typed text") << QStringLiteral("text");
    QTest::newRow("open question") << QStringLiteral("question");
    QTest::newRow("invitation addresses") << QStringLiteral("invitation");
  }
  void stateSurvivesTheChangesOfForm() {
    QFETCH(QString, what);
    SettingsScreen s(1152, 800, Who::account, [&](tavro::test::ScreenFixture& f) {
      if (what == u"invitation") ownOrganization(f);
    });
    const QString section = what == u"text" ? QStringLiteral("profile")
                            : what == u"question" ? QStringLiteral("data")
                                                  : QStringLiteral("organization");
    QVERIFY(s.push(section));
    QPointer<QQuickItem> field;
    if (what == u"text") {
      QTRY_VERIFY((field = s.shown(QStringLiteral("profil-preferences"))));
      field->forceActiveFocus();
      tavro::test::keyClicks(s.window.get(), QStringLiteral("Loves tea"));
      QCOMPARE(field->property("text").toString(), QStringLiteral("Loves tea"));
    } else if (what == u"question") {
      QTRY_VERIFY(s.visible(QStringLiteral("supprimer-conversations")));
      QVERIFY(s.press(QStringLiteral("supprimer-conversations")));
      QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    } else {
      QTRY_VERIFY((field = s.shown(QStringLiteral("invitation-courriels"))));
      field->forceActiveFocus();
      tavro::test::keyClicks(s.window.get(), QStringLiteral("a@x.com, b@y.org, c@z"));
      QTRY_VERIFY(s.visible(QStringLiteral("courriel-b@y.org")));
    }
    struct Step {
      int width;
      bool dialog, twoPanes;
    };
    for (const Step& step : {Step{999, false, true}, Step{700, false, false}, Step{480, false, false},
                             Step{1152, true, true}, Step{700, false, false}}) {
      const QString where = QStringLiteral("%1 wide").arg(step.width);
      s.window->resize(step.width, 800);
      QTRY_COMPARE(s.settings->property("dialog").toBool(), step.dialog);
      QTRY_COMPARE(s.settings->property("twoPanes").toBool(), step.twoPanes);
      QCOMPARE(s.state()->selected(), section);
      if (!step.twoPanes) QTRY_VERIFY2(s.visible(QStringLiteral("page-section-") + section), qPrintable(where));
      if (what == u"question") {
        QVERIFY2(s.popupOpen(QStringLiteral("confirmation")), qPrintable(where));
        continue;
      }
      QVERIFY2(field, qPrintable(where));
      QTRY_VERIFY2(field->isVisible() && field->width() > 0, qPrintable(where));
      if (what == u"text") {
        QCOMPARE(field->property("text").toString(), QStringLiteral("Loves tea"));
      } else {
        QVERIFY2(s.visible(QStringLiteral("courriel-a@x.com")) && s.visible(QStringLiteral("courriel-b@y.org")),
                 qPrintable(where));
        // The field hands what it holds to the chips when the keyboard leaves it.
        QVERIFY2(field->property("text").toString() == u"c@z" || s.visible(QStringLiteral("courriel-c@z")),
                 qPrintable(where));
      }
    }
    if (what == u"question") {
      // The question still answers: Cancel deletes nothing.
      QVERIFY(s.press(QStringLiteral("confirmation-annuler")));
      QTRY_VERIFY(!s.popupOpen(QStringLiteral("confirmation")));
      QCOMPARE(s.requests("DELETE", "/api/conversations"), size_t(0));
    }
  }

  // A row that stops reacting while it has the keyboard (the export it
  // started runs) hands the keyboard on within the window, without the
  // warning of a focused item leaving the Tab chain.
  void aRowThatTurnsInertHandsTheKeyboardOn() {
    LoggedLines logged;
    SettingsScreen s(1200, 800);
    QTemporaryDir folder;
    const tavro::FileSaver kept = tavro::fileSaver();
    tavro::fileSaver() = [&](QByteArray bytes, QString name, QString, std::optional<QRectF>)
        -> QCoro::Task<tavro::SaveResult> {
      co_return tavro::SaveResult{tavro::SaveOutcome::saved, tavro::saveInto(folder.path(), bytes, name)};
    };
    QVERIFY(s.push(QStringLiteral("data")));
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = s.shown(QStringLiteral("exporter-donnees"))));
    row->forceActiveFocus(Qt::TabFocusReason);
    QSignalSpy turns(row, SIGNAL(tappableChanged()));
    QTest::keyClick(s.window.get(), Qt::Key_Return);
    // Inert while the export runs, then back.
    QTRY_VERIFY(turns.count() >= 2 && row->property("tappable").toBool());
    QQuickItem* focus = s.window->activeFocusItem();
    QVERIFY(focus && focus != row && s.settings->isAncestorOf(focus));
    tavro::fileSaver() = kept;
    QVERIFY2(LoggedLines::faults().isEmpty(), qPrintable(LoggedLines::faults().join(u'\n')));
  }

  // Every section in turn, in both forms and both directions, and the window
  // resized across its thresholds: no layout loop, no binding loop, no item
  // leaving the Tab chain with the focus.
  void walkThroughEverySection_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::newRow("dialog, en") << 1200 << "en";
    QTest::newRow("dialog, ar") << 1200 << "ar";
    QTest::newRow("list alone, en") << 700 << "en";
    QTest::newRow("list alone, ar, 480") << 480 << "ar";
  }
  void walkThroughEverySection() {
    QFETCH(int, width);
    QFETCH(QString, language);
    app_->locale.select(language);
    LoggedLines logged;
    {
      SettingsScreen s(width, 800, Who::account, [](tavro::test::ScreenFixture& f) {
        std::lock_guard lock(f.svc.state().lock());
        f.accounts().features = {{"connectors", {{"available", true}}}, {"messaging", {"telegram"}}};
      });
      (void)tavro::test::finish(s.chat->init());
      QVERIFY(s.push());
      QTRY_COMPARE(s.state()->rowKeys().size(), qsizetype(13));
      QQuickItem* stack = s.item(QStringLiteral("pile-parametres"));
      for (const QString& key : s.state()->rowKeys()) {
        QVERIFY2(s.press(QStringLiteral("section-") + key), qPrintable(key));
        if (width < 840) QTRY_VERIFY2(s.visible(QStringLiteral("page-section-") + key), qPrintable(key));
        QTRY_VERIFY2(s.shown(QStringLiteral("section-") + key + QStringLiteral("-page")), qPrintable(key));
        // A frame drawn: every layout of the page has run.
        s.window->grabWindow();
        QTest::keyClick(s.window.get(), Qt::Key_Tab);
        s.window->grabWindow();
        if (key == u"support") {
          // The form of a new message, typed into.
          QTRY_VERIFY(s.visible(QStringLiteral("support-nouvelle")));
          QVERIFY(s.press(QStringLiteral("support-nouvelle")));
          QTRY_VERIFY(s.visible(QStringLiteral("support-message")));
          s.shown(QStringLiteral("support-message"))->forceActiveFocus();
          tavro::test::keyClicks(s.window.get(), QStringLiteral("Where is my invoice? It was due last week."));
          s.window->grabWindow();
        }
        if (width < 840) {
          QMetaObject::invokeMethod(s.settings, "back");
          QTRY_COMPARE(stack->property("depth").toInt(), 1);
          QTRY_VERIFY(!stack->property("busy").toBool());
        }
      }
      for (int step : {480, 1152, 900, 1200}) {
        s.window->resize(step, 800);
        QTRY_COMPARE(s.settings->property("twoPanes").toBool(), step >= 840);
        s.window->grabWindow();
      }
    }
    app_->locale.select(QStringLiteral("en"));
    QVERIFY2(LoggedLines::faults().isEmpty(), qPrintable(LoggedLines::faults().join(u'\n')));
  }
};

TAVRO_APP_TEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
