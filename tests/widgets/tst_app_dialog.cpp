// The shared dialog in a narrow window that is resized, open and closed:
// no binding loop, its width from the window, and its wrapped title and body
// laid out at that width with every line inside the dialog; Return on its
// focused button.

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include "support/qml_window.h"
#include "support/screen_test.h"

using namespace tavro;

namespace {

// A dialog with a title and a body long enough to wrap in a narrow window,
// and a row of buttons as the conversation and site dialogs have.
const char* const kDialog = R"(
    property alias dialog: dialog
    AppDialog {
      id: dialog
      objectName: "dialogue"
      title: "Delete this conversation and everything in it for good?"
      contentItem: Label {
        objectName: "corps"
        text: "This conversation, its replies, its creations and the files it made will be deleted for good."
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
      }
      footer: Item {
        implicitHeight: buttons.implicitHeight + 32
        Row {
          id: buttons
          anchors.right: parent.right
          anchors.rightMargin: 20
          anchors.verticalCenter: parent.verticalCenter
          spacing: 8
          TextButton { text: "Cancel" }
          PrimaryButton { text: "Delete" }
        }
      }
    })";

// A form in a dialog that takes Return itself, around the kinds of focusable
// controls a dialog holds; every reaction is written into the log.
const char* const kForm = R"(
    property alias dialog: dialog
    property string log
    AppDialog {
      id: dialog
      title: "Rename"
      contentItem: Column {
        Keys.onReturnPressed: log += "form;"
        TextField { objectName: "champ" }
        CheckBox { objectName: "case"; onToggled: log += "case;" }
        Button {
          objectName: "propre"
          onClicked: log += "propre-clic;"
          Keys.onReturnPressed: log += "propre-touche;"
        }
      }
      footer: Row {
        TextButton { objectName: "annuler"; text: "Cancel"; onClicked: log += "annuler;" }
        PrimaryButton { objectName: "valider"; text: "Save"; onClicked: log += "valider;" }
      }
    })";

// A question whose default is Cancel, optionally with a field it focuses as
// it opens; its buttons in the shared row.
const char* const kQuestion = R"(
    property alias dialog: dialog
    property bool withField: false
    property string log
    AppDialog {
      id: dialog
      title: "Delete?"
      defaultButton: cancel
      onOpened: if (withField) field.forceActiveFocus()
      contentItem: TextField { id: field; objectName: "champ"; visible: withField }
      footer: DialogButtons {
        TextButton { id: cancel; objectName: "annuler"; text: "Cancel"; onClicked: log += "annuler;" }
        PrimaryButton { objectName: "supprimer"; implicitHeight: 40; text: "Delete"; onClicked: log += "supprimer;" }
      }
    })";

}  // namespace

class TestAppDialog : public test::ScreenTest {
  Q_OBJECT

 public:
  TestAppDialog() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private slots:
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop"))); }

  // Closed or open, a narrow window that changes width leaves no binding loop
  // and a dialog that holds its text.
  void followsANarrowWindow_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("closed") << false;
    QTest::newRow("open") << true;
  }
  void followsANarrowWindow() {
    QFETCH(bool, open);
    test::QmlWindow shown(test::themedWindow(300, 640, kDialog));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickWindow* window = shown.window.get();
    auto* dialog = window->property("dialog").value<QObject*>();
    QVERIFY(dialog);
    if (open) {
      QMetaObject::invokeMethod(dialog, "open");
      QTRY_VERIFY(dialog->property("opened").toBool());
    }
    for (const int width : {300, 240, 420, 280, 900, 300}) {
      window->setWidth(width);
      QCoreApplication::processEvents();
      const qreal dialogWidth = dialog->property("width").toReal();
      QCOMPARE(dialogWidth, qMin(420.0, width - 32.0));
      if (!open) continue;
      QQuickItem* body = shown.item(QStringLiteral("corps"));
      QVERIFY(body);
      QCOMPARE(body->width(), dialog->property("availableWidth").toReal());
      QVERIFY2(body->property("lineCount").toInt() > 1, "the body wraps");
      QTRY_VERIFY2(body->height() >= body->implicitHeight(),
                   qPrintable(QStringLiteral("width %1: body %2 high for %3")
                                  .arg(width)
                                  .arg(body->height())
                                  .arg(body->implicitHeight())));
      const auto* header = dialog->property("header").value<QQuickItem*>();
      QVERIFY(header);
      QCOMPARE(header->width(), dialogWidth);
      QVERIFY(header->height() >= header->implicitHeight());
    }
  }

  // Return on a focused button clicks that button (not the form around it);
  // a button's own Return handler, a check box and a text field keep theirs.
  void returnOnTheFocusedControl_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("log");
    QTest::newRow("cancel") << "annuler" << int(Qt::Key_Return) << 0 << "annuler;";
    QTest::newRow("keypad enter") << "valider" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "valider;";
    QTest::newRow("own handler") << "propre" << int(Qt::Key_Return) << 0 << "propre-touche;";
    QTest::newRow("ctrl+return") << "annuler" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "";
    QTest::newRow("check box") << "case" << int(Qt::Key_Return) << 0 << "form;";
    QTest::newRow("text field") << "champ" << int(Qt::Key_Return) << 0 << "form;";
    QTest::newRow("space still clicks") << "annuler" << int(Qt::Key_Space) << 0 << "annuler;";
  }
  void returnOnTheFocusedControl() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, log);
    test::QmlWindow shown(test::themedWindow(640, 640, kForm));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickWindow* window = shown.window.get();
    auto* dialog = window->property("dialog").value<QObject*>();
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QQuickItem* control = shown.item(focused);
    QVERIFY(control);
    control->forceActiveFocus(Qt::TabFocusReason);
    QTRY_COMPARE(window->activeFocusItem(), control);
    QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window->property("log").toString(), log);
    QVERIFY2(!shown.item(QStringLiteral("case"))->property("checked").toBool(), "Return never ticks a box");
  }

  // The default button takes the keyboard as the dialog opens, ringed, and
  // Return presses it; a field the dialog focuses keeps the keyboard. The
  // flat and the filled button stand on one line.
  void opensOnItsDefaultButton_data() {
    QTest::addColumn<bool>("withField");
    QTest::newRow("buttons only") << false;
    QTest::newRow("with a field") << true;
  }
  void opensOnItsDefaultButton() {
    QFETCH(bool, withField);
    test::QmlWindow shown(test::themedWindow(640, 640, kQuestion));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickWindow* window = shown.window.get();
    window->setProperty("withField", withField);
    auto* dialog = window->property("dialog").value<QObject*>();
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QQuickItem* cancel = shown.item(QStringLiteral("annuler"));
    QQuickItem* remove = shown.item(QStringLiteral("supprimer"));
    QVERIFY(cancel && remove);
    QCOMPARE(cancel->mapToScene(QPointF(0, cancel->height() / 2)).y(),
             remove->mapToScene(QPointF(0, remove->height() / 2)).y());
    if (withField) {
      QCOMPARE(window->activeFocusItem(), shown.item(QStringLiteral("champ")));
      return;
    }
    QCOMPARE(window->activeFocusItem(), cancel);
    QVERIFY(cancel->findChild<QQuickItem*>(QStringLiteral("focusRing"))->isVisible());
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(window->property("log").toString(), QStringLiteral("annuler;"));
  }
};

TAVRO_APP_TEST_MAIN(TestAppDialog)
#include "tst_app_dialog.moc"
