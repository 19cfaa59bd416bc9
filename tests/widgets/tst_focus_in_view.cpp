// FocusInView: the control the keyboard moves to is scrolled into its list's
// view; a click, or a control as tall as the view, leaves the list where it is.

#include <QCoreApplication>
#include <QQuickItem>
#include <QWheelEvent>
#include <QQuickWindow>
#include <QTest>

#include "support/qml_window.h"
#include "support/screen_test.h"

using namespace tavro;

namespace {

// A 200-high list of 70-high buttons (the fourth as tall as the list) with a
// button before it, so Tab enters the list from outside.
const char* kList = R"(
  Column {
    Button { objectName: "before"; text: "before"; focusPolicy: Qt.StrongFocus }
    Flickable {
      id: list
      objectName: "list"
      // Grows the second row, as a reply still being uncovered does.
      property real extra: 0
      width: 300
      height: 200
      contentHeight: column.height
      clip: true
      FocusInView { flickable: list }
      Column {
        id: column
        Repeater {
          model: 8
          Button {
            required property int index
            objectName: "row-" + index
            width: 300
            height: index === 3 ? 200 : index === 1 ? 70 + list.extra : 70
            text: "row " + index
            focusPolicy: Qt.StrongFocus
          }
        }
      }
    }
  }
)";

struct ListWindow {
  test::QmlWindow shown{test::themedWindow(320, 320, kList)};
  QQuickItem* list() const { return shown.item(QStringLiteral("list")); }
  QQuickItem* row(int index) const { return shown.item(QStringLiteral("row-%1").arg(index)); }
  qreal contentY() const { return list()->property("contentY").toReal(); }
  void setContentY(qreal y) const { list()->setProperty("contentY", y); }
  QRectF inView(int index) const {
    QQuickItem* item = row(index);
    return item->mapRectToItem(list(), QRectF(0, 0, item->width(), item->height()));
  }
  bool wholeInView(int index) const { return inView(index).top() >= 0 && inView(index).bottom() <= 200; }
};

}  // namespace

class TestFocusInView : public test::ScreenTest {
  Q_OBJECT

 private slots:
  // Tab down the list and Shift+Tab back up: every row reached shows whole,
  // except the one as tall as the list, which leaves the list as it was.
  void tabKeepsTheFocusedRowInView() {
    ListWindow w;
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    w.shown.item(QStringLiteral("before"))->forceActiveFocus();
    for (int index = 0; index < 8; ++index) {
      const qreal before = w.contentY();
      QTest::keyClick(w.shown.window.get(), Qt::Key_Tab);
      QCOMPARE(w.shown.window->activeFocusItem(), w.row(index));
      if (index == 3)
        QCOMPARE(w.contentY(), before);
      else
        QVERIFY2(w.wholeInView(index), qPrintable(QStringLiteral("row %1 at %2").arg(index).arg(w.inView(index).top())));
    }
    QVERIFY(w.contentY() > 0);
    for (int index = 6; index >= 0; --index) {
      const qreal before = w.contentY();
      QTest::keyClick(w.shown.window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(w.shown.window->activeFocusItem(), w.row(index));
      if (index == 3)
        QCOMPARE(w.contentY(), before);
      else
        QVERIFY2(w.wholeInView(index), qPrintable(QStringLiteral("row %1 at %2").arg(index).arg(w.inView(index).top())));
    }
  }

  // The focused row stays in view while a row above it grows, until the
  // wheel scrolls the list.
  void theFocusedRowFollowsAGrowingRowAbove() {
    ListWindow w;
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    w.shown.item(QStringLiteral("before"))->forceActiveFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(w.shown.window.get(), Qt::Key_Tab);
    QCOMPARE(w.shown.window->activeFocusItem(), w.row(2));
    QVERIFY(w.wholeInView(2));
    for (int extra : {60, 180, 400}) {
      const qreal placed = w.row(2)->y();
      w.list()->setProperty("extra", extra);
      QTRY_VERIFY(w.row(2)->y() > placed);
      QTRY_VERIFY2(w.wholeInView(2), qPrintable(QStringLiteral("extra %1: row at %2").arg(extra).arg(w.inView(2).top())));
    }
    const QPoint over = w.list()->mapToScene(QPointF(150, 100)).toPoint();
    QWheelEvent wheel(over, w.shown.window->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    const qreal beforeWheel = w.contentY();
    QCoreApplication::sendEvent(w.shown.window.get(), &wheel);
    // The wheel scrolls with an animation: read where it ends.
    QTRY_VERIFY(w.contentY() < beforeWheel && !w.list()->property("moving").toBool());
    const qreal scrolled = w.contentY();
    const qreal placed = w.row(2)->y();
    w.list()->setProperty("extra", 700);
    QTRY_VERIFY(w.row(2)->y() > placed);
    QCoreApplication::processEvents();
    QCOMPARE(w.contentY(), scrolled);
  }

  // A click on a row cut by the list's edge focuses it and scrolls nothing.
  void aClickDoesNotScroll() {
    ListWindow w;
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    QVERIFY(!w.wholeInView(2));
    const QPointF visiblePart = w.row(2)->mapToScene(QPointF(150, 10));
    QTest::mouseClick(w.shown.window.get(), Qt::LeftButton, Qt::NoModifier, visiblePart.toPoint());
    QTRY_COMPARE(w.shown.window->activeFocusItem(), w.row(2));
    QCOMPARE(w.contentY(), 0.0);
    // After a click, the keyboard scrolls again.
    QTest::keyClick(w.shown.window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(w.shown.window.get(), Qt::Key_Tab);
    QCOMPARE(w.shown.window->activeFocusItem(), w.row(2));
    QVERIFY(w.wholeInView(2));
  }
};

TAVRO_APP_TEST_MAIN(TestFocusInView)
#include "tst_focus_in_view.moc"
