// PageListView: a list of any length inside a page that scrolls as a whole
// takes its full height in the page but builds only the rows the page shows;
// Tab walks its rows in order down and up, the page following the focus,
// even over rows built anew; and the note of a cut list stands under them.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/qml_window.h"
#include "support/screen_test.h"
#include "widgets/delegate_tab_order.h"

using namespace tavro;

namespace {

// A 400-high page: a 300-high block, 5,000 rows of 40, a button after them.
const char* kPage = R"(
  Flickable {
    id: page
    objectName: "page"
    anchors.fill: parent
    contentWidth: width
    contentHeight: column.implicitHeight
    clip: true
    FocusInView { flickable: page }
    Column {
      id: column
      width: page.width
      Button { objectName: "before"; text: "before"; height: 300; focusPolicy: Qt.StrongFocus }
      PageListView {
        id: rows
        objectName: "rows"
        width: parent.width
        model: 5000
        cutNote: "Only the first 5,000 entries are shown."
        delegate: Button {
          required property int index
          objectName: "row-" + index
          width: rows.width
          height: 40
          text: "row " + index
          focusPolicy: Qt.StrongFocus
        }
      }
      Button { objectName: "after"; text: "after"; focusPolicy: Qt.StrongFocus }
    }
  }
)";

struct PageWindow {
  test::QmlWindow shown{test::themedWindow(320, 400, kPage)};
  QQuickItem* item(const QString& name) const { return shown.item(name); }
  QQuickItem* row(int index) const { return item(QStringLiteral("row-%1").arg(index)); }
  QQuickItem* page() const { return item(QStringLiteral("page")); }
  QQuickItem* focused() const { return shown.window->activeFocusItem(); }
  /// The rows the list has built.
  int built() const {
    auto* view = item(QStringLiteral("rows"))->property("view").value<QQuickItem*>();
    int count = 0;
    for (QQuickItem* child : view->property("contentItem").value<QQuickItem*>()->childItems())
      count += child->objectName().startsWith(QLatin1String("row-"));
    return count;
  }
  bool shownWhole(QQuickItem* item) const {
    const QRectF at = item->mapRectToItem(page(), QRectF(0, 0, item->width(), item->height()));
    return at.top() >= 0 && at.bottom() <= page()->height();
  }
  /// The key moves the focus from `from` to `to` once the page's next frame
  /// built what the last move brought into view.
  void step(int from, int to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTRY_VERIFY(row(to) && row(from)->nextItemInFocusChain(to > from) == row(to));
    QTest::keyClick(shown.window.get(), Qt::Key_Tab, modifiers);
    QCOMPARE(focused(), row(to));
    QTRY_VERIFY(shownWhole(row(to)));
  }
};

}  // namespace

class TestPageListView : public test::ScreenTest {
  Q_OBJECT

 private slots:
  // The page has the height of every row, and builds a screenful of them
  // wherever it is scrolled.
  void buildsWhatThePageShows() {
    PageWindow w;
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    QQuickItem* rows = w.item(QStringLiteral("rows"));
    QTRY_VERIFY(rows->height() >= 5000 * 40);
    QTRY_VERIFY(w.row(0));
    QVERIFY2(w.built() < 40, qPrintable(QString::number(w.built())));
    w.page()->setProperty("contentY", 300 + 2500 * 40);
    QTRY_VERIFY(w.row(2500) && w.shownWhole(w.row(2500)));
    QVERIFY(!w.row(0));
    QVERIFY2(w.built() < 40, qPrintable(QString::number(w.built())));
    // Where the page puts row 2500: under the block and 2500 rows.
    QCOMPARE(w.row(2500)->mapToItem(w.page()->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y(),
             300.0 + 2500 * 40);
  }

  // Tab from the block above goes down the rows in order, the page
  // following; Shift+Tab from the button after the list comes back up over
  // rows built in the other direction, still in order.
  void tabWalksTheRowsInOrder() {
    PageWindow w;
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    QTRY_VERIFY(w.row(0));
    w.item(QStringLiteral("before"))->forceActiveFocus();
    QTest::keyClick(w.shown.window.get(), Qt::Key_Tab);
    QCOMPARE(w.focused(), w.row(0));
    for (int index = 1; index < 30; ++index) w.step(index - 1, index);
    QVERIFY(w.page()->property("contentY").toReal() > 300 + 20 * 40);

    w.page()->setProperty("contentY", w.page()->property("contentHeight").toReal() - w.page()->height());
    QTRY_VERIFY(w.row(4999) && w.item(QStringLiteral("after"))->nextItemInFocusChain(false) == w.row(4999));
    w.item(QStringLiteral("after"))->forceActiveFocus();
    QTest::keyClick(w.shown.window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(w.focused(), w.row(4999));
    for (int index = 4998; index > 4960; --index) w.step(index + 1, index, Qt::ShiftModifier);
    // And down again over the rows the way up built.
    for (int index = 4962; index < 4975; ++index) w.step(index - 1, index);
  }

  void restacksRowsByPlace() {
    test::QmlWindow w(test::themedWindow(200, 200, R"(
      Item {
        objectName: "content"
        width: 200; height: 200
        Item { objectName: "c"; y: 80; height: 10 }
        Item { objectName: "a"; y: 0; height: 10 }
        Item { objectName: "b"; y: 40; height: 10 }
      }
    )"));
    QVERIFY2(w.exposed(), qPrintable(w.error));
    QQuickItem* content = w.item(QStringLiteral("content"));
    QVERIFY(DelegateTabOrder::restack(content));
    QStringList order;
    for (QQuickItem* child : content->childItems()) order << child->objectName();
    QCOMPARE(order, (QStringList{"a", "b", "c"}));
    QVERIFY(!DelegateTabOrder::restack(content));
  }

  void cutNoteStandsUnderTheRows() {
    PageWindow w;
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    QQuickItem* note = w.item(QStringLiteral("rows-coupee"));
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->property("text").toString(), QStringLiteral("Only the first 5,000 entries are shown."));
    QTRY_VERIFY(note->mapToItem(w.item(QStringLiteral("rows")), QPointF(0, 0)).y() >= 5000 * 40);
  }
};

TAVRO_APP_TEST_MAIN(TestPageListView)
#include "tst_page_list_view.moc"
