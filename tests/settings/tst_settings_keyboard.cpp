// The settings window with the keyboard, offscreen against the fake service:
// Escape leaves a filled field before it closes anything, what was typed
// outlives the section and the window, Tab leaves every text area, and each
// question opens on its default button, which Return presses, its buttons
// on one line.

#include <QTest>

#include "settings/profile_section_controller.h"
#include "settings/settings_screen.h"
#include "support/screen_test.h"

using tavro::test::SettingsScreen;

namespace {

// Focuses `field` and types `keys` as a person would.
void typeInto(SettingsScreen& s, QQuickItem* field, const QString& keys) {
  field->forceActiveFocus(Qt::MouseFocusReason);
  tavro::test::keyClicks(s.window.get(), keys);
}

// The vertical middle of an item, in the scene.
qreal middleOf(QQuickItem* item) { return item->mapToScene(QPointF(0, item->height() / 2)).y(); }

}  // namespace

class TestSettingsKeyboard : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestSettingsKeyboard() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  void init() { app_->locale.select(QStringLiteral("en")); }

  // Escape in a field holding text leaves the field, the text kept and the
  // window open; the next Escape closes the window. In an empty field the
  // first Escape closes it.
  void escapeLeavesAFilledFieldFirst_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("profile name") << "profile" << "profil-nom" << "";
    QTest::newRow("profile preferences") << "profile" << "profil-preferences" << "Short answers";
    QTest::newRow("support subject") << "support" << "support-objet" << "Invoice";
    QTest::newRow("support message") << "support" << "support-message" << "Where is it?";
  }
  void escapeLeavesAFilledFieldFirst() {
    QFETCH(QString, section);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    SettingsScreen s(1200, 800);
    QVERIFY(s.push(section));
    if (section == u"support") {
      QTRY_VERIFY(s.visible(QStringLiteral("support-nouvelle")));
      QVERIFY(s.press(QStringLiteral("support-nouvelle")));
    }
    QQuickItem* input = nullptr;
    QTRY_VERIFY((input = s.shown(field)));
    typeInto(s, input, typed);
    const QString text = input->property("text").toString();
    QVERIFY(!text.isEmpty());
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QVERIFY(s.open());
    QVERIFY(!input->hasActiveFocus());
    QCOMPARE(input->property("text").toString(), text);
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!s.open());

    // Emptied, the field lets the first Escape close the window.
    QVERIFY(s.push(section));
    if (section == u"support") QTRY_VERIFY(s.visible(QStringLiteral("support-objet")));
    QTRY_VERIFY((input = s.shown(field)));
    input->forceActiveFocus(Qt::MouseFocusReason);
    QTest::keyClick(s.window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(s.window.get(), Qt::Key_Delete);
    QTRY_COMPARE(input->property("text").toString(), QString());
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!s.open());
  }

  // What was typed and not saved or sent survives choosing another section
  // and closing the window; it belongs to the session and goes with it.
  void draftsOutliveTheSectionAndTheWindow() {
    SettingsScreen s(1200, 800);
    QVERIFY(s.push(QStringLiteral("profile")));
    QQuickItem* preferences = nullptr;
    QTRY_VERIFY((preferences = s.shown(QStringLiteral("profil-preferences"))));
    typeInto(s, preferences, QStringLiteral("Short answers"));
    QTRY_VERIFY(s.shown(QStringLiteral("profil-enregistrer"))->isEnabled());
    QVERIFY(s.press(QStringLiteral("section-appearance")));
    QTRY_VERIFY(s.visible(QStringLiteral("section-apparence")));
    QVERIFY(s.press(QStringLiteral("section-profile")));
    QTRY_VERIFY((preferences = s.shown(QStringLiteral("profil-preferences"))));
    QCOMPARE(preferences->property("text").toString(), QStringLiteral("Short answers"));
    QVERIFY(s.shown(QStringLiteral("profil-enregistrer"))->isEnabled());

    // A support message begun, the window closed and opened again.
    QVERIFY(s.press(QStringLiteral("section-support")));
    QTRY_VERIFY(s.visible(QStringLiteral("support-nouvelle")));
      QVERIFY(s.press(QStringLiteral("support-nouvelle")));
    QQuickItem* subject = nullptr;
    QTRY_VERIFY((subject = s.shown(QStringLiteral("support-objet"))));
    typeInto(s, subject, QStringLiteral("Invoice"));
    typeInto(s, s.shown(QStringLiteral("support-message")), QStringLiteral("Where is it?"));
    tavro::SettingsLauncher::instance()->close();
    QTRY_VERIFY(!s.open());
    QVERIFY(s.push(QStringLiteral("support")));
    QTRY_VERIFY(s.visible(QStringLiteral("support-message")));
    QCOMPARE(s.shown(QStringLiteral("support-objet"))->property("text").toString(), QStringLiteral("Invoice"));
    QCOMPARE(s.shown(QStringLiteral("support-message"))->property("text").toString(), QStringLiteral("Where is it?"));
    QVERIFY(s.press(QStringLiteral("section-profile")));
    QTRY_COMPARE(s.shown(QStringLiteral("profil-preferences"))->property("text").toString(), QStringLiteral("Short answers"));

    // Saved, the profile is no draft any more: a new page shows what the account holds.
    QVERIFY(s.press(QStringLiteral("profil-enregistrer")));
    QTRY_COMPARE(s.snack(), l10n().profileSaved());
    QVERIFY(s.press(QStringLiteral("section-appearance")));
    QVERIFY(s.press(QStringLiteral("section-profile")));
    QTRY_VERIFY(s.shown(QStringLiteral("profil-preferences")));
    QTRY_VERIFY(!s.shown(QStringLiteral("profil-enregistrer"))->isEnabled());

    // Another session finds none.
    (void)tavro::test::finish(s.session->logout());
    QTRY_VERIFY(!s.open());
    (void)tavro::test::finish(s.session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {}));
    QVERIFY(s.push(QStringLiteral("support")));
    QTRY_VERIFY(s.visible(QStringLiteral("support-nouvelle")));
    QVERIFY(!s.visible(QStringLiteral("support-message")));
  }

  // Tab and Shift+Tab leave a text area for the next and the previous
  // control; Ctrl+Tab leaves it too. None of them types a tab.
  void tabLeavesEachTextArea_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("profile preferences") << "profile" << "profil-preferences" << "profil-metier" << "profil-enregistrer";
    QTest::newRow("support message") << "support" << "support-message" << "support-objet" << "support-envoyer";
  }
  void tabLeavesEachTextArea() {
    QFETCH(QString, section);
    QFETCH(QString, area);
    QFETCH(QString, before);
    QFETCH(QString, after);
    SettingsScreen s(1200, 800);
    QVERIFY(s.push(section));
    if (section == u"support") {
      QTRY_VERIFY(s.visible(QStringLiteral("support-nouvelle")));
      QVERIFY(s.press(QStringLiteral("support-nouvelle")));
      QTRY_VERIFY(s.shown(QStringLiteral("support-objet")));
      typeInto(s, s.shown(QStringLiteral("support-objet")), QStringLiteral("Invoice"));
    }
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = s.shown(area)));
    typeInto(s, field, QStringLiteral("Hello"));
    QQuickItem* next = s.shown(after);
    QQuickItem* previous = s.shown(before);
    QVERIFY(next && previous);
    QTRY_VERIFY(next->isEnabled());
    struct Key {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      QQuickItem* to;
    };
    for (const Key& key : {Key{Qt::Key_Tab, Qt::NoModifier, next}, Key{Qt::Key_Backtab, Qt::ShiftModifier, previous},
                           Key{Qt::Key_Tab, Qt::ControlModifier, next}}) {
      field->forceActiveFocus(Qt::MouseFocusReason);
      QTest::keyClick(s.window.get(), key.key, key.modifiers);
      QCOMPARE(s.window->activeFocusItem(), key.to);
      QCOMPARE(field->property("text").toString(), QStringLiteral("Hello"));
    }
    // Reached with the keyboard, the next control shows its ring.
    field->forceActiveFocus(Qt::MouseFocusReason);
    QTest::keyClick(s.window.get(), Qt::Key_Tab);
    QQuickItem* ring = next->findChild<QQuickItem*>(QStringLiteral("focusRing"));
    QVERIFY(ring && ring->isVisible());
  }

  // A question opens with its default button focused, so Return presses it:
  // Cancel where going ahead destroys, the confirm button otherwise.
  void returnPressesTheDefaultButton_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("goesAhead");
    QTest::newRow("delete every conversation") << "data" << "supprimer-conversations" << "confirmation-annuler" << false;
    QTest::newRow("sign out everywhere") << "account" << "askRevoke" << "confirmation-ok" << true;
  }
  void returnPressesTheDefaultButton() {
    QFETCH(QString, section);
    QFETCH(QString, opener);
    QFETCH(QString, focused);
    QFETCH(bool, goesAhead);
    SettingsScreen s(1200, 800);
    QVERIFY(s.push(section));
    if (opener == u"askRevoke") {
      QQuickItem* page = nullptr;
      QTRY_VERIFY((page = s.shown(QStringLiteral("section-compte"))));
      QMetaObject::invokeMethod(page, "askRevoke");
    } else {
      QTRY_VERIFY(s.visible(opener));
      QVERIFY(s.press(opener));
    }
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    QQuickItem* button = s.any(focused);
    QVERIFY(button);
    QTRY_COMPARE(s.window->activeFocusItem(), button);
    QQuickItem* ring = button->findChild<QQuickItem*>(QStringLiteral("focusRing"));
    QVERIFY(ring && ring->isVisible());
    QTest::keyClick(s.window.get(), Qt::Key_Return);
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("confirmation")));
    if (goesAhead) {
      QTRY_COMPARE(s.requests("POST", "/api/me/sessions/revoke"), size_t(1));
    } else {
      QCOMPARE(s.requests("DELETE", "/api/conversations"), size_t(0));
    }
    QVERIFY(s.open());
  }

  // The dialogs with fields open on their first field, the deletion without
  // one on Cancel; Cancel and the filled button stand on one line.
  void dialogsOpenOnTheirFirstControl_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("focused");
    QTest::newRow("change password") << "changer-mot-de-passe" << "dialogue-mot-de-passe" << "mot-de-passe-annuler"
                                     << "mot-de-passe-enregistrer" << "mot-de-passe-actuel";
    QTest::newRow("delete account") << "supprimer-compte" << "dialogue-suppression-compte" << "suppression-annuler"
                                    << "suppression-confirmer" << "mot-de-passe-suppression";
  }
  void dialogsOpenOnTheirFirstControl() {
    QFETCH(QString, opener);
    QFETCH(QString, dialog);
    QFETCH(QString, cancel);
    QFETCH(QString, primary);
    QFETCH(QString, focused);
    SettingsScreen s(1200, 800);
    QVERIFY(s.push(QStringLiteral("account")));
    QTRY_VERIFY(s.visible(opener));
    QVERIFY(s.press(opener));
    QTRY_VERIFY(s.popupOpen(dialog));
    QQuickItem* first = s.any(focused);
    QVERIFY(first);
    QTRY_VERIFY(first->hasActiveFocus() || first->isAncestorOf(s.window->activeFocusItem()));
    QQuickItem* cancelButton = s.any(cancel);
    QQuickItem* primaryButton = s.any(primary);
    QVERIFY(cancelButton && primaryButton);
    QTRY_COMPARE(middleOf(cancelButton), middleOf(primaryButton));
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!s.popupOpen(dialog));
  }
};

TAVRO_APP_TEST_MAIN(TestSettingsKeyboard)
#include "tst_settings_keyboard.moc"
