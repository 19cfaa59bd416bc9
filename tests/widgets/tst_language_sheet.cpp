// The language sheet: a bottom sheet on a narrow window, checked on its
// rendered pixels in both themes, and a dialog over the whole dimmed window
// on the desktop. With TAVRO_SCREENSHOT_DIR set (under a real display), each
// theme's picture is saved there as language-sheet-<theme>.png.

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/qml_window.h"
#include "support/screen_test.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

using namespace tavro;

namespace {

// The colour of `top` laid over an opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom) {
  // Source-over blending, channel by channel: the top colour counts for its alpha and the bottom
  // for the rest. As the bottom is opaque, so is the result; black at alpha 0.5 over white gives a
  // mid grey.
  const double a = top.alphaF();
  return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                          top.blueF() * a + bottom.blueF() * (1 - a));
}

// Allows 3 steps out of 255 on each channel, to absorb rounding when the scene is blended: 100
// against 103 passes, 100 against 104 does not. Alpha is not compared.
bool near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

QString describe(const QColor& actual, const QColor& expected) {
  return actual.name() + QStringLiteral(" instead of ") + expected.name();
}

}  // namespace

class TestLanguageSheet : public test::ScreenTest {
  Q_OBJECT

 public:
  TestLanguageSheet() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private slots:
  // The rows must fill the columns "mode" and "language", which the test fetches by those names.
  void isABottomSheet_data() {
    test::addThemeRows(QStringLiteral("dark"));
  }
  void isABottomSheet() {
    QFETCH(QString, mode);
    QFETCH(QString, language);
    // Stands before the window is made, so that warnings raised while the QML loads count in the
    // check at the end.
    test::WarningCollector warnings;
    ThemeController& theme = *ThemeController::instance();
    // Theme and language are chosen before the window is built, so its first frame already has
    // them.
    theme.setMode(mode);
    app_->locale.select(language);
    test::QmlWindow shown(test::themedWindow(420, 760, R"(
        property alias sheet: sheet
        LanguageSheet { id: sheet })"));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickWindow* window = shown.window.get();
    QObject* sheet = window->property("sheet").value<QObject*>();
    QMetaObject::invokeMethod(sheet, "open");
    // A popup counts as opened only when its enter transition is over, so the geometry and pixels
    // read below are the final ones.
    QTRY_VERIFY(sheet->property("opened").toBool());

    auto* surface = sheet->property("background").value<QQuickItem*>();
    auto* handle = shown.item(QStringLiteral("languageSheetHandle"));
    QVERIFY(surface && handle);
    QVERIFY(handle->isVisible());
    const QImage image = window->grabWindow();
    const qreal dpr = image.devicePixelRatio();
    // Item geometry is in logical units and the grabbed image in device pixels: at a ratio of 2,
    // the point (10, 20) is read at (20, 40).
    const auto pixel = [&](QPointF p) { return image.pixelColor((p * dpr).toPoint()); };
    const QRectF box = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
    // The bottom may miss the window's edge by one unit for rounding; a top above 0 leaves a strip
    // of dimmed page to sample.
    QVERIFY(box.bottom() >= window->height() - 1 && box.top() > 0);

    const QColor scrimOverPage = over(theme.scrim(), theme.background());
    // Halfway between the window's top and the sheet's, well away from the edges of both.
    const QColor above = pixel({box.center().x(), box.top() / 2});
    QVERIFY2(near(above, scrimOverPage), qPrintable("scrim " + describe(above, scrimOverPage)));
    // Top corners rounded: the scrim shows at the very corner.
    for (const QPointF corner : {box.topLeft() + QPointF(1, 1), box.topRight() + QPointF(-2, 1)}) {
      // The points lie just inside the surface's rectangle, so a square corner would show the
      // surface colour here. The right edge of a QRectF is one past its last pixel, hence -2 where
      // the left side takes 1.
      const QColor seen = pixel(corner);
      QVERIFY2(near(seen, scrimOverPage), qPrintable("top corner " + describe(seen, scrimOverPage)));
    }
    // Bottom corners square: the sheet reaches them.
    for (const QPointF corner : {box.bottomLeft() + QPointF(1, -2), box.bottomRight() + QPointF(-2, -2)}) {
      // With the box ending at (420, 760), the right-hand point is (418, 758), still inside the
      // image, whose last pixel is (419, 759).
      const QColor seen = pixel(corner);
      QVERIFY2(near(seen, theme.surface()), qPrintable("bottom corner " + describe(seen, theme.surface())));
    }
    // In scene coordinates like the box, so the two can be compared directly.
    const QPointF handleCentre = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
    QVERIFY2(near(pixel(handleCentre), theme.line()), qPrintable("handle " + describe(pixel(handleCentre), theme.line())));
    QVERIFY(handleCentre.y() < box.top() + 24);
    QVERIFY(qAbs(handleCentre.x() - box.center().x()) < 1);

    if (const QString shot = test::screenshotPath(QStringLiteral("language-sheet"), mode, language); !shot.isEmpty())
      image.save(shot);
    // Done while the window is still open and before the warnings are read, so a warning raised by
    // the language change fails the test too.
    app_->locale.select(QStringLiteral("en"));
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  // On the desktop: centred over the whole window, which the scrim dims
  // everywhere but under the dialog, with no drag handle.
  void isADialogOnTheDesktop() {
    test::WarningCollector warnings;
    // Same QML and height as for the bottom sheet; the width, 1100 against 420, is what calls for
    // the dialog.
    test::QmlWindow shown(test::themedWindow(1100, 760, R"(
        property alias sheet: sheet
        LanguageSheet { id: sheet })"));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickWindow* window = shown.window.get();
    QObject* sheet = window->property("sheet").value<QObject*>();
    QMetaObject::invokeMethod(sheet, "open");
    QTRY_VERIFY(sheet->property("opened").toBool());
    auto* surface = sheet->property("background").value<QQuickItem*>();
    QVERIFY(surface);
    const QRectF box = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
    // Dividing by 2.0 keeps the half of an odd size. For a window of 1100 by 760 the centre must
    // be within 1 of (550, 380).
    QVERIFY2(qAbs(box.center().x() - window->width() / 2.0) <= 1 && qAbs(box.center().y() - window->height() / 2.0) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(box.center().x()).arg(box.center().y())));
    QVERIFY(box.width() < window->width() / 2.0);
    QVERIFY(!shown.item(QStringLiteral("languageSheetHandle"))->isVisible());
    const QImage image = window->grabWindow();
    const qreal dpr = image.devicePixelRatio();
    // The expected colour comes from the controller at this moment, so the check holds in
    // whichever theme is active.
    const QColor scrimOverPage = over(ThemeController::instance()->scrim(), ThemeController::instance()->background());
    // Each point is 4 pixels in from its corner: the last column is width - 1, so 4 before it is
    // width - 5.
    for (const QPointF corner : {QPointF(4, 4), QPointF(window->width() - 5, window->height() - 5)}) {
      const QColor seen = image.pixelColor((corner * dpr).toPoint());
      QVERIFY2(near(seen, scrimOverPage), qPrintable("corner " + describe(seen, scrimOverPage)));
    }
    QVERIFY(shown.item(QStringLiteral("langue-de")));
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }
};

TAVRO_APP_TEST_MAIN(TestLanguageSheet)
#include "tst_language_sheet.moc"
