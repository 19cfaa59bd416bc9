// The snack bar: a plain message goes by itself; a message with an action
// stays until it is dismissed, so it carries a close button, which hides it
// without running the action.

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/qml_window.h"
#include "support/screen_test.h"
#include "support/test_support.h"
#include "util/snack_host.h"

using namespace tavro;

namespace {

// A window holding the bar, whose plain messages last `duration` ms.
struct SnackWindow {
  test::QmlWindow shown;
  explicit SnackWindow(int duration)
      : shown(test::themedWindow(520, 240, "SnackBar { duration: " + QByteArray::number(duration) + " }")) {}
  QQuickItem* visible(const char* name) const {
    QQuickItem* found = shown.item(QString::fromLatin1(name));
    return found && found->isVisible() ? found : nullptr;
  }
  void tap(QQuickItem* item) const {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(shown.window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  }
};

}  // namespace

class TestSnackBar : public test::ScreenTest {
  Q_OBJECT

 private slots:
  void aPlainMessageGoesByItself() {
    test::WarningCollector warnings;
    SnackWindow w(20);
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    QVERIFY(SnackHost::instance()->show(QStringLiteral("Saved to /tmp/a.txt")));
    QVERIFY(w.visible("snackText"));
    QVERIFY(!w.visible("snackAction") && !w.visible("snackClose"));
    QTRY_VERIFY(SnackHost::instance()->message().isEmpty());
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  // Outlasting a plain message's time, the message with an action is still
  // there; its close button hides it and the action never runs.
  void aMessageWithAnActionStaysUntilClosed() {
    test::WarningCollector warnings;
    SnackWindow w(20);
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    int opened = 0;
    // It replaces a plain message whose time runs, and outlasts that time.
    QVERIFY(SnackHost::instance()->show(QStringLiteral("plain")));
    QVERIFY(SnackHost::instance()->showWithAction(QStringLiteral("Saved to /tmp/report.docx"),
                                                  l10n().generatedFileOpen(), [&opened] { ++opened; }));
    QTest::qWait(100);
    QCOMPARE(SnackHost::instance()->message(), QStringLiteral("Saved to /tmp/report.docx"));
    QQuickItem* close = w.visible("snackClose");
    QVERIFY(close && w.visible("snackAction"));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(close);
    QVERIFY(node);
    QCOMPARE(node->text(QAccessible::Name), l10n().close());
    w.tap(close);
    QTRY_VERIFY(SnackHost::instance()->message().isEmpty());
    QVERIFY(!w.visible("snackClose"));
    QCOMPARE(opened, 0);
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  void theActionRunsOnceAndTheMessageGoes() {
    SnackWindow w(20);
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    int opened = 0;
    QVERIFY(SnackHost::instance()->showWithAction(QStringLiteral("Saved"), l10n().generatedFileOpen(),
                                                  [&opened] { ++opened; }));
    QQuickItem* action = w.visible("snackAction");
    QVERIFY(action);
    QCOMPARE(action->property("text").toString(), l10n().generatedFileOpen());
    w.tap(action);
    QTRY_VERIFY(SnackHost::instance()->message().isEmpty());
    SnackHost::instance()->triggerAction();
    QCOMPARE(opened, 1);
  }
};

TAVRO_APP_TEST_MAIN(TestSnackBar)
#include "tst_snack_bar.moc"
