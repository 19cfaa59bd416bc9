// The welcome screen offscreen over a real session against the fake
// service: the layout's breakpoint, the intro under reduced motion, one guest
// request for a double press, the too-many-guests box and its action; and
// the rules behind it (headline pieces, reveal, example prices).

#include <QQuickItem>
#include <QTest>
#include <functional>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "welcome/welcome_controller.h"
#include "support/screen_fixture.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"
#include "util/format.h"
#include "util/motion_preference.h"
#include "services/sign_in_texts.h"

using namespace tavro;

namespace {

struct Welcome : test::ScreenFixture {
  explicit Welcome(int width = 1200, int height = 800, const std::function<void(ScreenFixture&)>& prepare = {})
      : ScreenFixture(
            "WelcomeScreen { anchors.fill: parent; session: root.session\n"
            "  onCreateAccount: root.title = 'create'; onSignIn: root.title = 'signIn' }",
            width, height, prepare) {}
  QQuickItem* screen() const { return item("accueil"); }
};

}  // namespace

class TestWelcomeScreen : public test::ScreenTest {
  Q_OBJECT

 private slots:
  void cleanup() { MotionPreference::instance()->setOverride(std::nullopt); }

  void layoutBreakpoint_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("900") << 900 << true;
    QTest::newRow("899") << 899 << false;
  }
  void layoutBreakpoint() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    Welcome w(width);
    QVERIFY(w.screen());
    QCOMPARE(w.screen()->property("wide").toBool(), wide);
    QCOMPARE(bool(w.shown("accueil-large")), wide);
    QCOMPARE(bool(w.shown("accueil-etroit")), !wide);
    // One set of buttons, in the layout shown.
    QVERIFY(w.shown("welcomeContinueAsGuest"));
  }

  void theGlowIsNotCutByTheScrollView_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 1200;
    QTest::newRow("narrow") << 600;
  }
  void theGlowIsNotCutByTheScrollView() {
    QFETCH(int, width);
    Welcome w(width);
    // The glow of the layout shown (each layout has its own example).
    std::function<QQuickItem*(QQuickItem*)> shownGlow = [&](QQuickItem* in) -> QQuickItem* {
      if (!in->isVisible()) return nullptr;
      if (in->objectName() == QStringLiteral("welcomeGlow")) return in;
      for (QQuickItem* child : in->childItems())
        if (QQuickItem* found = shownGlow(child)) return found;
      return nullptr;
    };
    QQuickItem* glow = shownGlow(w.window->contentItem());
    QVERIFY(glow);
    QQuickItem* clipper = glow->parentItem();
    while (clipper && !clipper->clip()) clipper = clipper->parentItem();
    QVERIFY(clipper);
    // Within the scroll view's width and below the top of what it scrolls.
    auto* content = clipper->property("contentItem").value<QQuickItem*>();
    const QRectF drawn = glow->mapRectToItem(content ? content : clipper, QRectF(0, 0, glow->width(), glow->height()));
    QVERIFY2(drawn.left() >= 0 && drawn.right() <= clipper->width() && drawn.top() >= 0,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
  }

  // The way in stays in view after the expired-session notice, in the
  // longest language, in a window of a laptop's height: every button is
  // inside the window, or the page shows that it scrolls.
  void buttonsStayInViewWithTheNotice_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("de 1152x720") << QStringLiteral("de") << 1152 << 720;
    QTest::newRow("fr 1152x720") << QStringLiteral("fr") << 1152 << 720;
    QTest::newRow("de 1152x600") << QStringLiteral("de") << 1152 << 600;
  }
  void buttonsStayInViewWithTheNotice() {
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(int, height);
    MotionPreference::instance()->setOverride(true);
    app_->locale.select(language);
    Welcome w(width, height, [](test::ScreenFixture& f) {
      (void)test::finish(f.session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {}));
      f.session->handleUnauthorized();
    });
    QTRY_VERIFY(w.shown("accueil-message"));
    QCOMPARE(w.text("accueil-message"), sessionNoticeText(l10n(), SessionNotice::expired));
    for (const char* name : {"welcomeContinueAsGuest", "welcomeCreateAccount", "welcomeSignIn"}) {
      QQuickItem* button = w.shown(QString::fromLatin1(name));
      QVERIFY2(button, name);
      const QRectF inWindow = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
      if (inWindow.bottom() <= height) continue;
      // Below the fold: the page's scroll bar says so.
      QQuickItem* bar = w.shown(QStringLiteral("accueil-defilement"));
      QVERIFY2(bar && bar->property("size").toReal() < 1.0, name);
      auto* handle = bar->property("contentItem").value<QQuickItem*>();
      QVERIFY2(handle && handle->opacity() > 0, name);
    }
    app_->locale.select(QStringLiteral("en"));
  }

  void reducedMotionShowsEverythingAtOnce() {
    MotionPreference::instance()->setOverride(true);
    Welcome w;
    QCOMPARE(w.screen()->property("intro").toDouble(), 1.0);
    MotionPreference::instance()->setOverride(false);
    Welcome animated;
    QVERIFY(animated.screen()->property("intro").toDouble() < 1.0);
    QTRY_COMPARE(animated.screen()->property("intro").toDouble(), 1.0);
  }

  void doublePressSendsOneGuestRequest() {
    Welcome w;
    QVERIFY(w.click("welcomeContinueAsGuest"));
    QVERIFY(!w.click("welcomeContinueAsGuest"));  // disabled while busy
    w.find<WelcomeController>()->continueAsGuest();
    QTRY_COMPARE(w.session->status(), SessionStatus::signedIn);
    QCOMPARE(w.sent("/api/auth/guest"), size_t(1));
  }

  // Too many guests: the service's message (or the catalog's) in a plain box
  // whose action creates an account; another failure in the error look.
  void guestRefusals() {
    Welcome w;
    w.svc.on("POST", "/api/auth/guest", fake::Response::error(429, "too_many_guests", ""));
    QVERIFY(w.click("welcomeContinueAsGuest"));
    QTRY_VERIFY(w.shown("accueil-message"));
    QCOMPARE(w.text("accueil-message"), l10n().tooManyGuests());
    QVERIFY(!w.item("accueil-message")->property("error").toBool());
    QVERIFY(w.click("accueil-compte-gratuit"));
    QCOMPARE(w.window->title(), QString("create"));

    w.svc.on("POST", "/api/auth/guest", fake::Response::error(500, "server_error", "Boom."));
    QVERIFY(w.click("welcomeContinueAsGuest"));
    QTRY_VERIFY(w.item("accueil-message")->property("error").toBool());
    QVERIFY(!w.shown("accueil-compte-gratuit"));
    QVERIFY(w.click("welcomeSignIn"));
    QCOMPARE(w.window->title(), QString("signIn"));
  }

  void headlinePieces() {
    QCOMPARE(tavro::headlinePieces("Just ask.\nTavro *handles it*."),
             (QList<HeadlinePiece>{{"Just ask.\nTavro ", false}, {"handles it", true}, {".", false}}));
    QCOMPARE(tavro::headlinePieces("*a**b*"), (QList<HeadlinePiece>{{"a", true}, {"b", true}}));
    const QString styled = headlineStyledText("<x> *&*", QColor("#112233"));
    QCOMPARE(styled, QString("&lt;x&gt; <i><font color=\"#112233\">&amp;</font></i>"));
  }

  void reveal() {
    QCOMPARE(revealProgress(0.1, 0.58, 1.0), 0.0);
    QCOMPARE(revealProgress(1.0, 0.58, 1.0), 1.0);
    QVERIFY(qFuzzyCompare(revealProgress(0.79, 0.58, 1.0), 1 - 0.125));  // cubic ease-out at half way
  }

  // Canadian dollars in each language's own pattern.
  void examplePrices_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("price");
    QTest::newRow("en") << QString("en") << QString("CA$3.50");
    QTest::newRow("fr") << QString("fr") << QString("3,50\u00a0$CA");
    QTest::newRow("de") << QString("de") << QString("3,50\u00a0CA$");
  }
  void examplePrices() {
    QFETCH(QString, language);
    QFETCH(QString, price);
    QCOMPARE(formatCurrency(3.5, "CAD", language), price);
  }
};

QTEST_MAIN(TestWelcomeScreen)
#include "tst_welcome_screen.moc"
