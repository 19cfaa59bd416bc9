// Embedded pages in the real engine, driven through the PreviewPage view: a
// server preview page reaches no local address by any request, a creation
// page leaves its document for nothing and launches nothing, and large
// documents display, from memory up to the inline limit and from a file past it.
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "fake_service.h"
#include "l10n/l10n.h"
#include "platform/browser_environment.h"
#include "platform/preview_document.h"
#include "platform/preview_page_controller.h"
#include "util/links.h"

using namespace tavro;

class TestPreviewPage : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void aServerPreviewReachesNoLocalAddress();
  void aCreationPageStaysOnItsDocument_data();
  void aCreationPageStaysOnItsDocument();
  void largeDocumentsDisplay_data();
  void largeDocumentsDisplay();

 private:
  /// A window holding one PreviewPage with those properties.
  QQuickItem* show(const QVariantMap& properties);
  QString titleOf(QQuickItem* page) const;
  PreviewPageController* controllerOf(QQuickItem* page) const;

  L10n scope_{QStringLiteral("en")};
  QTemporaryDir data_;
  QQmlEngine engine_;
  std::unique_ptr<QQuickWindow> window_;
  int opened_ = 0;
};

void TestPreviewPage::initTestCase() {
  BrowserEnvironment::start(data_.path());
  engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
  urlOpener = [this](QUrl) -> QCoro::Task<bool> {
    ++opened_;
    co_return true;
  };
}

QQuickItem* TestPreviewPage::show(const QVariantMap& properties) {
  window_.reset();
  QQmlComponent component(&engine_);
  // The guard picks the page's profile, so it is known when the page is made.
  const int guard = properties.value(QStringLiteral("guard"), 0).toInt();
  component.setData(QStringLiteral(R"(
    import QtQuick
    import Tavro
    Window {
      width: 800; height: 600; visible: true
      property alias page: page
      PreviewPage { id: page; anchors.fill: parent; label: "page"; guard: %1 }
    }
  )").arg(guard).toUtf8(),
                    QUrl(QStringLiteral("qrc:/preview_page_test/Screen.qml")));
  QObject* made = component.create();
  window_.reset(qobject_cast<QQuickWindow*>(made));
  if (!window_) qFatal("%s", qPrintable(component.errorString()));
  auto* page = window_->property("page").value<QQuickItem*>();
  // The page view is made once the owner's values are in.
  for (auto it = properties.begin(); it != properties.end(); ++it)
    if (it.key() != QLatin1String("guard")) page->setProperty(qPrintable(it.key()), it.value());
  return page;
}

PreviewPageController* TestPreviewPage::controllerOf(QQuickItem* page) const {
  return page->property("page").value<PreviewPageController*>();
}

QString TestPreviewPage::titleOf(QQuickItem* page) const {
  auto* view = page->findChild<QObject*>(QStringLiteral("pageView"));
  return view ? view->property("title").toString() : QString();
}

void TestPreviewPage::aServerPreviewReachesNoLocalAddress() {
  fake::FakeService preview;
  fake::FakeService local;
  QVERIFY(preview.start());
  QVERIFY(local.start());
  const std::string target = local.baseUrlString();
  std::string socket = target;
  socket.replace(0, 4, "ws");
  preview.on("GET", "/app", fake::Response::html(
      "<!doctype html><title>loading</title><script>"
      "const done = () => { document.title = 'done'; };"
      "try { new WebSocket('" + socket + "/socket'); } catch (e) {}"
      "new Image().src = '" + target + "/pixel.png';"
      "fetch('" + target + "/secret').then(done, done);"
      "</script>"));
  QQuickItem* page = show({{"guard", int(PreviewPageController::Guard::ServerPreview)},
                           {"address", QUrl(QString::fromStdString(preview.baseUrlString() + "/app"))}});
  QTRY_COMPARE_WITH_TIMEOUT(titleOf(page), QStringLiteral("done"), tavro::test::waitLimit(240000));
  QCOMPARE(preview.requestsTo("/app").size(), size_t(1));
  QVERIFY2(local.requests().empty(), "a local address was reached");
}

void TestPreviewPage::aCreationPageStaysOnItsDocument_data() {
  QTest::addColumn<QString>("body");
  QTest::newRow("location to a data address") << "<script>location = 'data:text/html,<p>away</p>';</script>";
  QTest::newRow("a frame of a mail address") << R"(<iframe src="mailto:someone@example.com"></iframe>)";
  QTest::newRow("navigating to https") << "<script>location.href = 'https://example.com/';</script>";
  QTest::newRow("a mail link followed") << R"(<a id="m" href="mailto:someone@example.com">m</a><script>document.getElementById('m').click();</script>)";
}

void TestPreviewPage::aCreationPageStaysOnItsDocument() {
  QFETCH(QString, body);
  opened_ = 0;
  QQuickItem* page = show({{"document", previewDocument(body, QStringLiteral("en"))}});
  QSignalSpy refused(page, SIGNAL(navigationRefused(QUrl, QString)));
  QSignalSpy external(page, SIGNAL(externalLinkBlocked(QUrl, QString)));
  QTRY_VERIFY_WITH_TIMEOUT(refused.size() + external.size() > 0, tavro::test::waitLimit(240000));
  const QString message = (refused.isEmpty() ? external : refused).first().at(1).toString();
  QCOMPARE(message, QStringLiteral("Links to other pages are disabled in the preview."));
  QCOMPARE(controllerOf(page)->ownAddressUrl().scheme(), QStringLiteral("tavro-preview"));
  QCOMPARE(opened_, 0);
}

void TestPreviewPage::largeDocumentsDisplay_data() {
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("scheme");
  QTest::newRow("1.3 MB from memory") << 1300000 << "tavro-preview";
  QTest::newRow("1.5 MB from a file") << 1500000 << "file";
}

void TestPreviewPage::largeDocumentsDisplay() {
  QFETCH(int, length);
  QFETCH(QString, scheme);
  const QString body = QStringLiteral("<p id=\"big\">") + QString(length, u'x') +
                       QStringLiteral("</p><script>document.title = 'length ' + "
                                      "document.getElementById('big').textContent.length;</script>");
  QQuickItem* page = show({{"document", previewDocument(body, QStringLiteral("en"))}});
  QTRY_COMPARE_WITH_TIMEOUT(titleOf(page), QStringLiteral("length %1").arg(length),
                            tavro::test::waitLimit(240000));
  QCOMPARE(controllerOf(page)->ownAddressUrl().scheme(), scheme);
}

int main(int argc, char** argv) {
  prepareEmbeddedBrowser();
  QGuiApplication app(argc, argv);
  TestPreviewPage test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_preview_page.moc"
