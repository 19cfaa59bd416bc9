// The language sheet as a bottom sheet, checked on its rendered pixels in both
// themes. With TAVRO_SCREENSHOT_DIR set (under a real display), each theme's
// picture is saved there as language-sheet-<theme>.png.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "l10n/l10n.h"
#include "main/tavro_app.h"
#include "main/tavro_main.h"
#include "state/locale_controller.h"
#include "state/preferences.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

using namespace tavro;

namespace {

QQuickItem* findItem(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// The colour of `top` laid over an opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom) {
  const double a = top.alphaF();
  return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                          top.blueF() * a + bottom.blueF() * (1 - a));
}

bool near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

QString describe(const QColor& actual, const QColor& expected) {
  return actual.name() + QStringLiteral(" instead of ") + expected.name();
}

}  // namespace

class TestLanguageSheet : public QObject {
  Q_OBJECT

 private:
  MemoryPreferences prefs_;
  std::unique_ptr<L10n> l10n_;
  std::unique_ptr<LocaleController> locale_;
  std::unique_ptr<TavroApp> app_;

 private slots:
  void initTestCase() {
    l10n_ = std::make_unique<L10n>(QStringLiteral("en"));
    locale_ = std::make_unique<LocaleController>(prefs_, [] { return QStringList{QStringLiteral("en-GB")}; });
    app_ = std::make_unique<TavroApp>(*locale_, *ThemeController::instance(), *l10n_);
    ThemeController::instance()->setAnimationDuration(0);
  }

  void isABottomSheet_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("language");
    QTest::newRow("light") << "light" << "en";
    QTest::newRow("dark") << "dark" << "en";
    QTest::newRow("dark, right to left") << "dark" << "ar";
  }
  void isABottomSheet() {
    QFETCH(QString, mode);
    QFETCH(QString, language);
    test::WarningCollector warnings;
    ThemeController& theme = *ThemeController::instance();
    theme.setMode(mode);
    locale_->select(language);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import QtQuick.Controls
      import Tavro
      ApplicationWindow {
        width: 420; height: 760
        visible: true
        color: Theme.background
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        property alias sheet: sheet
        LanguageSheet { id: sheet }
      }
    )",
                      QUrl(QStringLiteral("qrc:/sheet_test/Window.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QObject* sheet = root->property("sheet").value<QObject*>();
    QMetaObject::invokeMethod(sheet, "open");
    QTRY_COMPARE(sheet->property("position").toDouble(), 1.0);

    QQuickItem* scene = window->contentItem();
    QVERIFY(findItem(scene, QStringLiteral("languageSheetScrim")));
    auto* surface = findItem(scene, QStringLiteral("languageSheetSurface"));
    auto* handle = findItem(scene, QStringLiteral("languageSheetHandle"));
    QVERIFY(surface && handle);
    const QImage image = window->grabWindow();
    const qreal dpr = image.devicePixelRatio();
    const auto pixel = [&](QPointF p) { return image.pixelColor((p * dpr).toPoint()); };
    const QRectF box = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
    QVERIFY(box.bottom() >= window->height() - 1 && box.top() > 0);

    const QColor scrimOverPage = over(theme.scrim(), theme.background());
    const QColor above = pixel({box.center().x(), box.top() / 2});
    QVERIFY2(near(above, scrimOverPage), qPrintable("scrim " + describe(above, scrimOverPage)));
    // Top corners rounded: the scrim shows at the very corner.
    for (const QPointF corner : {box.topLeft() + QPointF(1, 1), box.topRight() + QPointF(-2, 1)}) {
      const QColor seen = pixel(corner);
      QVERIFY2(near(seen, scrimOverPage), qPrintable("top corner " + describe(seen, scrimOverPage)));
    }
    // Bottom corners square: the sheet reaches them.
    for (const QPointF corner : {box.bottomLeft() + QPointF(1, -2), box.bottomRight() + QPointF(-2, -2)}) {
      const QColor seen = pixel(corner);
      QVERIFY2(near(seen, theme.surface()), qPrintable("bottom corner " + describe(seen, theme.surface())));
    }
    const QPointF handleCentre = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
    QVERIFY2(near(pixel(handleCentre), theme.line()), qPrintable("handle " + describe(pixel(handleCentre), theme.line())));
    QVERIFY(handleCentre.y() < box.top() + 24);
    QVERIFY(qAbs(handleCentre.x() - box.center().x()) < 1);

    const QString shots = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
      const QString name = language == QLatin1String("en") ? mode : mode + u'-' + language;
      image.save(QDir(shots).filePath(QStringLiteral("language-sheet-%1.png").arg(name)));
    }
    locale_->select(QStringLiteral("en"));
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }
};

int main(int argc, char** argv) {
  prepareApplication();
  QGuiApplication app(argc, argv);
  configureApplication(app);
  TestLanguageSheet test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_language_sheet.moc"
