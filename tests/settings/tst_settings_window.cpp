// The settings window offscreen against the fake service: the dialog and
// page forms by the main window's size, two panes or the list alone by the
// content's width, the section asked for, the list's rows for an account and
// a guest, and leaving when the session ends. With TAVRO_SCREENSHOT_DIR set
// (under Xvfb), pictures of the dialog and of the list alone.

#include <QTest>

#include "platform/browser_readiness.h"
#include "settings/settings_screen.h"
#include "sidebar/sidebar_controller.h"
#include "support/chat_screen_window.h"
#include "settings/settings_sections.h"
#include "support/screen_test.h"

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
  // dialog 900 wide never stays in a window narrower than that.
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
        {700, 700, false, 700, "liste-sections-seule"},
        {1200, 700, true, 900, "liste-sections"},
        {1200, 500, false, 1200, "liste-sections"},
        {420, 800, false, 420, "liste-sections-seule"},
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
};

TAVRO_APP_TEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
