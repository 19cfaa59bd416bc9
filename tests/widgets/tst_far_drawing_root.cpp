// FarDrawingRoot: a view that lies far down its list has its transform touched
// once a frame has shown it, so that the scene graph draws it from an origin
// of its own; one near the top, or one scaled (whose origin matters), is left
// alone, and the touch moves nothing.

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "support/qml_window.h"
#include "support/screen_test.h"
#include "widgets/far_drawing_root.h"

using namespace tavro;

namespace {

const char* kList = R"(
  Flickable {
    id: list
    objectName: "list"
    width: 300
    height: 200
    contentHeight: 3000000
    property real slotY: 100
    Item {
      objectName: "slot"
      y: list.slotY
      width: 300
      height: 120
      Rectangle { id: moving; objectName: "moving"; width: 100; height: 40; color: "red"
                  FarDrawingRoot { target: moving } }
      Rectangle { id: scaled; objectName: "scaled"; y: 60; width: 100; height: 40; scale: 1.5; color: "blue"
                  FarDrawingRoot { target: scaled } }
    }
    Rectangle { id: top; objectName: "top"; y: 10; width: 100; height: 40; color: "green"
                FarDrawingRoot { target: top } }
  }
)";

}  // namespace

class TestFarDrawingRoot : public test::ScreenTest {
  Q_OBJECT

 private:
  // Frames are asked for and waited on until `count` more are on screen.
  static void waitFrames(QQuickWindow* window, int count) {
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    for (int i = 0; i < count; ++i) {
      window->update();
      QTRY_VERIFY(swapped.count() > i);
    }
    QCoreApplication::processEvents();
  }

 private slots:
  void touchesOnlyTheViewThatLiesFar() {
    test::QmlWindow shown(test::themedWindow(320, 240, kList));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickItem* list = shown.item(QStringLiteral("list"));
    QQuickItem* moving = shown.item(QStringLiteral("moving"));
    QSignalSpy movingTouched(moving, &QQuickItem::transformOriginChanged);
    QSignalSpy scaledTouched(shown.item(QStringLiteral("scaled")), &QQuickItem::transformOriginChanged);
    QSignalSpy topTouched(shown.item(QStringLiteral("top")), &QQuickItem::transformOriginChanged);
    waitFrames(shown.window.get(), 3);
    QCOMPARE(movingTouched.count(), 0);

    // Moved far down (as a view is by the long replies above it) and shown there.
    list->setProperty("slotY", 1500000);
    list->setProperty("contentY", 1500000 - 20);
    const QPointF before = moving->mapToItem(shown.window->contentItem(), QPointF(0, 0));
    QTRY_VERIFY(movingTouched.count() >= 1);
    waitFrames(shown.window.get(), 3);
    QCOMPARE(moving->mapToItem(shown.window->contentItem(), QPointF(0, 0)), before);
    QCOMPARE(scaledTouched.count(), 0);
    QCOMPARE(topTouched.count(), 0);

    // Grown there: touched again after the frame that shows it.
    const qsizetype touches = movingTouched.count();
    moving->setHeight(80);
    QTRY_VERIFY(movingTouched.count() > touches);
  }

  void isFar_data() {
    QTest::addColumn<QRectF>("place");
    QTest::addColumn<bool>("far");
    QTest::newRow("at the top") << QRectF(0, 0, 300, 40) << false;
    QTest::newRow("just short of the line") << QRectF(0, 499000, 300, 900) << false;
    QTest::newRow("reaching past it") << QRectF(0, 499990, 300, 20) << true;
    QTest::newRow("wholly past it") << QRectF(0, 1200000, 300, 40) << true;
    QTest::newRow("above the origin") << QRectF(0, -600000, 300, 40) << true;
    QTest::newRow("far to the side") << QRectF(-700000, 10, 300, 40) << true;
  }

  void isFar() {
    QFETCH(QRectF, place);
    QFETCH(bool, far);
    test::QmlWindow shown(test::themedWindow(320, 240, kList));
    QVERIFY2(shown.window, qPrintable(shown.error));
    QQuickItem* top = shown.item(QStringLiteral("top"));
    top->setPosition(place.topLeft());
    top->setSize(place.size());
    QCOMPARE(FarDrawingRoot::isFar(top), far);
    // Scrolling moves the content, not the item's place in it.
    shown.item(QStringLiteral("list"))->setProperty("contentY", 1000000);
    QCOMPARE(FarDrawingRoot::isFar(top), far);
  }
};

TAVRO_APP_TEST_MAIN(TestFarDrawingRoot)
#include "tst_far_drawing_root.moc"
