// KeyboardFocus: Tab, Shift+Tab and Ctrl+Tab leave a multi-line field for
// the next or previous control instead of typing a tab, on a screen, inside
// an item that keeps Tab within it and inside a dialog; other keys, read-only
// text and single-line fields keep their own behaviour.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/qml_window.h"
#include "support/screen_test.h"
#include "widgets/keyboard_focus.h"

using namespace tavro;

namespace {

// A control before a fenced box and one after it; the box holds a field, a
// text area and a button; a dialog holds a text area between two buttons.
const char* const kScreen = R"(
    property alias dialog: dialog
    Column {
      Button { objectName: "avant"; text: "before"; focusPolicy: Qt.StrongFocus }
      Column {
        objectName: "enclos"
        property bool tabFence: true
        TextField { objectName: "ligne"; width: 200 }
        TextArea { objectName: "zone"; width: 200; height: 80 }
        TextEdit { objectName: "lecture"; width: 200; height: 20; readOnly: true; text: "read only"; activeFocusOnTab: true }
        Button { objectName: "bouton"; text: "inside"; focusPolicy: Qt.StrongFocus }
      }
      Button { objectName: "apres"; text: "after"; focusPolicy: Qt.StrongFocus }
      TextArea { objectName: "libre"; width: 200; height: 80 }
    }
    AppDialog {
      id: dialog
      title: "Note"
      contentItem: Column {
        Button { objectName: "dialogue-haut"; text: "top"; focusPolicy: Qt.StrongFocus }
        TextArea { objectName: "dialogue-zone"; width: 200; height: 80 }
        Button { objectName: "dialogue-bas"; text: "bottom"; focusPolicy: Qt.StrongFocus }
      }
    })";

}  // namespace

class TestKeyboardFocus : public test::ScreenTest {
  Q_OBJECT

 public:
  TestKeyboardFocus() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private slots:
  void tabLeavesATextArea_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("text");
    const int tab = Qt::Key_Tab, backtab = Qt::Key_Backtab;
    QTest::newRow("tab, inside the fence") << "zone" << tab << 0 << "lecture" << "";
    QTest::newRow("shift+tab, inside the fence") << "zone" << backtab << int(Qt::ShiftModifier) << "ligne" << "";
    QTest::newRow("ctrl+tab") << "zone" << tab << int(Qt::ControlModifier) << "lecture" << "";
    // The fence keeps Tab inside it: from its last control back to its first.
    QTest::newRow("tab at the fence's end") << "bouton" << tab << 0 << "ligne" << "";
    QTest::newRow("tab, no fence") << "libre" << tab << 0 << "avant" << "";
  }
  void tabLeavesATextArea() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    QFETCH(QString, text);
    test::QmlWindow shown(test::themedWindow(400, 600, kScreen));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickItem* start = shown.item(from);
    QVERIFY(start);
    start->forceActiveFocus(Qt::MouseFocusReason);
    QTest::keyClick(shown.window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shown.window->activeFocusItem(), shown.item(to));
    // No tab typed.
    if (start->inherits("QQuickTextEdit") && !start->property("readOnly").toBool())
      QCOMPARE(start->property("text").toString(), text);
  }

  // In a dialog, Tab from its text area stays in the dialog.
  void tabStaysInADialog() {
    test::QmlWindow shown(test::themedWindow(400, 600, kScreen));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    auto* dialog = shown.window->property("dialog").value<QObject*>();
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QQuickItem* area = shown.item(QStringLiteral("dialogue-zone"));
    QVERIFY(area);
    area->forceActiveFocus(Qt::MouseFocusReason);
    QTest::keyClick(shown.window.get(), Qt::Key_Tab);
    QCOMPARE(shown.window->activeFocusItem(), shown.item(QStringLiteral("dialogue-bas")));
    area->forceActiveFocus(Qt::MouseFocusReason);
    QTest::keyClick(shown.window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(shown.window->activeFocusItem(), shown.item(QStringLiteral("dialogue-haut")));
    QCOMPARE(area->property("text").toString(), QString());
  }

  // A field holds typed text only while it is editable and not empty.
  void typedText() {
    test::QmlWindow shown(test::themedWindow(400, 600, kScreen));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickItem* line = shown.item(QStringLiteral("ligne"));
    QVERIFY(!KeyboardFocus::holdsTypedText(line));
    line->setProperty("text", QStringLiteral("typed"));
    QVERIFY(KeyboardFocus::holdsTypedText(line));
    QVERIFY(!KeyboardFocus::holdsTypedText(shown.item(QStringLiteral("lecture"))));
    QVERIFY(!KeyboardFocus::holdsTypedText(shown.item(QStringLiteral("bouton"))));
  }
};

TAVRO_APP_TEST_MAIN(TestKeyboardFocus)
#include "tst_keyboard_focus.moc"
