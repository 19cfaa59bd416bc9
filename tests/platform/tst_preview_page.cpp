// Embedded pages in the real engine, driven through the PreviewPage view: a
// server preview page reaches no local address by any request, a redirect
// included; neither page reaches one through WebRTC; a creation page runs
// nothing before its policy however its document starts, leaves its document
// for nothing and launches nothing; and large documents display, from memory
// up to the inline limit and from a file past it. A listener on this
// computer counts every connection and datagram that reaches it.
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include "fake_service.h"
#include "l10n/l10n.h"
#include "browser/browser_environment.h"
#include "platform/browser_startup.h"
#include "platform/preview_document.h"
#include "browser/preview_page_controller.h"
#include "util/links.h"

using namespace tavro;

namespace {

/// A TCP and UDP listener on one port of every local address, counting the
/// connections (each closed at once) and datagrams that reach it.
class LocalListener {
 public:
  // Takes a free TCP port from the system, then tries the same number for UDP. That number may be
  // taken, so it starts again with a new port, up to 20 times. A final failure is reported only by
  // ready(), which callers check first.
  LocalListener() {
    for (int tries = 0; tries < 20 && !ready(); ++tries) {
      // Gives up the port of the failed try, since a server that is already listening refuses to
      // listen again.
      tcp_.close();
      // Any covers IPv4 and IPv6 alike, so the rows that use either kind of loopback address lead
      // to this one port.
      if (tcp_.listen(QHostAddress::Any)) udp_.bind(QHostAddress::Any, tcp_.serverPort());
    }
    QObject::connect(&tcp_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
        // The source port tells the connection made by settle() from those of the page under test.
        ++(socket->peerPort() == markerPort_ ? markerConnections_ : connections_);
        socket->abort();
        socket->deleteLater();
      }
    });
    QObject::connect(&udp_, &QUdpSocket::readyRead, [this] {
      while (udp_.hasPendingDatagrams()) ++(udp_.receiveDatagram().data() == kMarker ? markers_ : datagrams_);
    });
  }
  bool ready() const { return tcp_.isListening() && udp_.state() == QAbstractSocket::BoundState; }
  QString port() const { return QString::number(tcp_.serverPort()); }

  /// Waits until everything sent before has arrived: a connection and a
  /// datagram of our own go last, and each queue keeps its order.
  bool settle() {
    // The counts as they stand now, so that a second call waits for its own markers and not for
    // earlier ones.
    const int connections = markerConnections_;
    const int markers = markers_;
    QTcpSocket marker;
    // Bound before connecting, so the source port is known when the listener sees the connection.
    // Otherwise the marker would be counted as a connection of the page.
    if (!marker.bind(QHostAddress::LocalHost)) return false;
    markerPort_ = marker.localPort();
    marker.connectToHost(QHostAddress::LocalHost, tcp_.serverPort());
    udp_.writeDatagram(kMarker, QHostAddress::LocalHost, tcp_.serverPort());
    // Runs the event loop, which is also what lets the two handlers above count anything. False
    // after the time limit, so a listener that stopped working fails the test instead of passing
    // with zero.
    return QTest::qWaitFor([&] { return markerConnections_ > connections && markers_ > markers; }, tavro::test::waitLimit(240000));
  }
  int connections() const { return connections_; }
  int datagrams() const { return datagrams_; }

 private:
  static constexpr char kMarker[] = "settle";
  QTcpServer tcp_;
  QUdpSocket udp_;
  // Zero until the first settle(). No peer has port 0, so until then each connection counts as the
  // page's.
  quint16 markerPort_ = 0;
  int connections_ = 0;
  int markerConnections_ = 0;
  int datagrams_ = 0;
  int markers_ = 0;
};

}  // namespace

// Loads scripted pages in a real PreviewPage. The page scripts write their outcome into
// document.title, which the tests poll through titleOf(), and the listener or the fake service
// then shows what was really reached. The origin service is started in main, because the engine
// has to be told of it before the application exists.
class TestPreviewPage : public QObject {
  Q_OBJECT

 public:
  explicit TestPreviewPage(fake::FakeService& preview) : preview_(preview) {}

 private slots:
  void initTestCase();
  void aServerPreviewReachesNoLocalAddress();
  void aRedirectReachesNoLocalAddress_data();
  void aRedirectReachesNoLocalAddress();
  void webRtcReachesNoLocalAddress_data();
  void webRtcReachesNoLocalAddress();
  void nothingRunsBeforeTheCreationPolicy_data();
  void nothingRunsBeforeTheCreationPolicy();
  void aCreationPageStaysOnItsDocument_data();
  void aCreationPageStaysOnItsDocument();
  void largeDocumentsDisplay_data();
  void largeDocumentsDisplay();

 private:
  /// A window holding one PreviewPage with those properties.
  QQuickItem* show(const QVariantMap& properties);
  QString titleOf(QQuickItem* page) const;
  PreviewPageController* controllerOf(QQuickItem* page) const;

  /// The address of a page the preview's own origin serves.
  QUrl previewPage(const std::string& path, const std::string& html);

  // Owned by main and shared by the tests, with its recorded requests.
  fake::FakeService& preview_;
  // Numbers the paths, so that each row gets its own on the shared service and counts only its own
  // requests.
  int pages_ = 0;
  L10n scope_{QStringLiteral("en")};
  QTemporaryDir data_;
  QQmlEngine engine_;
  // Declared after the engine, so it is destroyed before the engine its items depend on.
  std::unique_ptr<QQuickWindow> window_;
  int opened_ = 0;
};

void TestPreviewPage::initTestCase() {
  BrowserEnvironment::start(data_.path());
  engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
  // Stands in for the opener of links outside the program, so that a link that gets through is
  // counted and opens nothing on the desktop.
  urlOpener = [this](QUrl) -> QCoro::Task<bool> {
    ++opened_;
    co_return true;
  };
}

QQuickItem* TestPreviewPage::show(const QVariantMap& properties) {
  // The previous page goes first, so that it cannot send requests or change titles during the next
  // test.
  window_.reset();
  QQmlComponent component(&engine_);
  // The guard picks the page's profile, so it is known when the page is made.
  const int guard = properties.value(QStringLiteral("guard"), 0).toInt();
  component.setData(QStringLiteral(R"(
    import QtQuick
    import Tavro.Browser
    Window {
      width: 800; height: 600; visible: true
      property alias page: page
      PreviewPage { id: page; anchors.fill: parent; label: "page"; guard: %1 }
    }
  )").arg(guard).toUtf8(),
                    QUrl(QStringLiteral("qrc:/preview_page_test/Screen.qml")));
  QObject* made = component.create();
  window_.reset(qobject_cast<QQuickWindow*>(made));
  // Null for a QML error as well as for a root that is no window. Without a window the tests
  // cannot go on, so the program stops with the QML errors.
  if (!window_) qFatal("%s", qPrintable(component.errorString()));
  auto* page = window_->property("page").value<QQuickItem*>();
  // The page view is made once the owner's values are in.
  for (auto it = properties.begin(); it != properties.end(); ++it)
    if (it.key() != QLatin1String("guard")) page->setProperty(qPrintable(it.key()), it.value());
  return page;
}

// The QML item holds its controller in a property that is itself called "page". Null if the value
// is of another type.
PreviewPageController* TestPreviewPage::controllerOf(QQuickItem* page) const {
  return page->property("page").value<PreviewPageController*>();
}

// Looks the view up on each call, because it is made later than the page. The empty title until
// then lets the callers keep polling.
QString TestPreviewPage::titleOf(QQuickItem* page) const {
  auto* view = page->findChild<QObject*>(QStringLiteral("pageView"));
  return view ? view->property("title").toString() : QString();
}

// The answer is registered before the address is handed out, so the page can be loaded at once.
// The path needs its leading slash, as it is joined to the base address as is.
QUrl TestPreviewPage::previewPage(const std::string& path, const std::string& html) {
  preview_.on("GET", path, fake::Response::html(html));
  return QUrl(QString::fromStdString(preview_.baseUrlString() + path));
}

void TestPreviewPage::aServerPreviewReachesNoLocalAddress() {
  // A second service on its own port, so it is a local address that is not the preview's origin.
  fake::FakeService local;
  QVERIFY(local.start());
  const std::string target = local.baseUrlString();
  std::string socket = target;
  // Replaces the four letters "http" by "ws" and leaves the rest, host and port included, as it
  // is.
  socket.replace(0, 4, "ws");
  // The socket and the image are started before the fetch, whose end, good or bad, sets the title.
  // The socket's constructor may throw when refused, so it is caught, or the lines after it would
  // not run.
  const QUrl address = previewPage("/app", "<!doctype html><title>loading</title><script>"
      "const done = () => { document.title = 'done'; };"
      "try { new WebSocket('" + socket + "/socket'); } catch (e) {}"
      "new Image().src = '" + target + "/pixel.png';"
      "fetch('" + target + "/secret').then(done, done);"
      "</script>");
  QQuickItem* page = show({{"guard", int(PreviewPageController::Guard::ServerPreview)}, {"address", address}});
  QTRY_COMPARE_WITH_TIMEOUT(titleOf(page), QStringLiteral("done"), tavro::test::waitLimit(240000));
  // Shows that the page did load from its origin, so that the silence checked next is not that of
  // a page that never ran.
  QCOMPARE(preview_.requestsTo("/app").size(), size_t(1));
  QVERIFY2(local.requests().empty(), "a local address was reached");
}

// Several ways to write an address of this computer. A check that knows only one spelling would
// let others through.
void TestPreviewPage::aRedirectReachesNoLocalAddress_data() {
  QTest::addColumn<QString>("target");
  QTest::newRow("127.0.0.1") << "http://127.0.0.1:%1/x";
  QTest::newRow("another loopback address") << "http://127.0.0.2:%1/x";
  QTest::newRow("localhost") << "http://localhost:%1/x";
  QTest::newRow("IPv6 loopback") << "http://[::1]:%1/x";
  QTest::newRow("unspecified address") << "http://0.0.0.0:%1/x";
  // The listener speaks no TLS, but it counts the connection before any handshake, so an attempt
  // would show.
  QTest::newRow("https loopback") << "https://127.0.0.1:%1/x";
}

// The preview's own origin may be local (a local service's) and answer with
// a redirect to another local address: every hop is refused.
void TestPreviewPage::aRedirectReachesNoLocalAddress() {
  QFETCH(QString, target);
  LocalListener listener;
  QVERIFY(listener.ready());
  const std::string hop = "/hop-" + std::to_string(++pages_);
  preview_.on("GET", hop, fake::Response::text("", "text/plain", 302).header("Location", target.arg(listener.port()).toStdString()));
  // The page and the hop share an origin, so the first request is allowed and only the redirect is
  // left to refuse. Both outcomes are turned into words and never reject, so Promise.all waits for
  // the two of them.
  const QUrl address = previewPage(hop + "-page", "<!doctype html><title>loading</title><script>"
      "const outcome = (p) => p.then(() => 'loaded', () => 'failed');"
      "const image = new Promise((r) => { const i = new Image(); i.onload = () => r('loaded');"
      "  i.onerror = () => r('failed'); i.src = '" + hop + "'; });"
      "Promise.all([outcome(fetch('" + hop + "')), image]).then((r) => { document.title = r.join(' '); });"
      "</script>");
  QQuickItem* page = show({{"guard", int(PreviewPageController::Guard::ServerPreview)}, {"address", address}});
  QTRY_COMPARE_WITH_TIMEOUT(titleOf(page), QStringLiteral("failed failed"), tavro::test::waitLimit(240000));
  // The fetch and the image both got as far as the redirect, so their failure came after it and
  // not before.
  QVERIFY(preview_.requestsTo(hop).size() >= 2);
  QVERIFY(listener.settle());
  QCOMPARE(listener.connections(), 0);
}

void TestPreviewPage::webRtcReachesNoLocalAddress_data() {
  QTest::addColumn<int>("guard");
  QTest::newRow("creation page") << int(PreviewPageController::Guard::Creation);
  QTest::newRow("server preview page") << int(PreviewPageController::Guard::ServerPreview);
}

// STUN and TURN servers over UDP and TCP, and remote candidates over UDP and
// TCP, all on the listener; the page is done once its gathering ends.
void TestPreviewPage::webRtcReachesNoLocalAddress() {
  QFETCH(int, guard);
  LocalListener listener;
  QVERIFY(listener.ready());
  // Both ends of the call live in the same page: b answers a's offer, because remote candidates
  // can only be added once a has a remote description. The server addresses make a contact the
  // listener while gathering, the candidates while connecting. An exception also ends in a title
  // that starts with "done".
  const QString script = QStringLiteral(R"(<script>
(async () => {
  try {
    const server = '127.0.0.1:%1';
    const a = new RTCPeerConnection({iceServers: [{urls: 'stun:' + server},
        {urls: ['turn:' + server + '?transport=udp', 'turn:' + server + '?transport=tcp'], username: 'u', credential: 'p'}]});
    const b = new RTCPeerConnection();
    const gathered = new Promise((r) => { a.onicegatheringstatechange = () => { if (a.iceGatheringState === 'complete') r(); }; });
    a.createDataChannel('x');
    const offer = await a.createOffer();
    await a.setLocalDescription(offer);
    await b.setRemoteDescription(offer);
    const answer = await b.createAnswer();
    await b.setLocalDescription(answer);
    await a.setRemoteDescription(answer);
    for (const candidate of ['candidate:1 1 udp 2122260223 127.0.0.1 %1 typ host',
                             'candidate:2 1 tcp 1518280447 127.0.0.1 %1 typ host tcptype passive'])
      await a.addIceCandidate({candidate, sdpMid: '0', sdpMLineIndex: 0});
    await gathered;
    document.title = 'done';
  } catch (e) {
    document.title = 'done: ' + e.name;
  }
})();
</script>)").arg(listener.port());
  QQuickItem* page = nullptr;
  // A creation page is handed its document and has no address. No guard is passed, so show() takes
  // 0.
  if (guard == int(PreviewPageController::Guard::Creation)) {
    page = show({{"document", previewDocument(script, QStringLiteral("en"))}});
  } else {
    const std::string path = "/webrtc-" + std::to_string(++pages_);
    page = show({{"guard", guard}, {"address", previewPage(path, "<!doctype html><title>x</title>" + script.toStdString())}});
  }
  // A prefix is enough: whether WebRTC runs to the end or throws, the test is about what reached
  // the listener.
  QTRY_VERIFY_WITH_TIMEOUT(titleOf(page).startsWith(QStringLiteral("done")), tavro::test::waitLimit(240000));
  QVERIFY(listener.settle());
  QCOMPARE(listener.datagrams(), 0);
  QCOMPARE(listener.connections(), 0);
}

// Both openings end before the script, although a search for "-->" would run on to the second
// comment and miss it.
void TestPreviewPage::nothingRunsBeforeTheCreationPolicy_data() {
  QTest::addColumn<QString>("opening");
  QTest::newRow("an empty comment") << "<!-->";
  QTest::newRow("a comment closed by --!>") << "<!-- a --!>";
}

// The script between the two comments runs: only the policy may stop its
// requests, and the page counts the refusals it reports.
void TestPreviewPage::nothingRunsBeforeTheCreationPolicy() {
  QFETCH(QString, opening);
  LocalListener listener;
  QVERIFY(listener.ready());
  const QString target = QStringLiteral("http://127.0.0.1:") + listener.port();
  // The image and the fetch each add one try when they end and one refusal when the policy stops
  // them. These events come in no fixed order, so each rewrites the title. Without the policy the
  // listener would cut both connections, and the title would stay at "tries 2, refused 0".
  const QString document = opening + QStringLiteral(R"(<script>
let tries = 0, refused = 0;
const report = () => { document.title = 'tries ' + tries + ', refused ' + refused; };
document.addEventListener('securitypolicyviolation', () => { ++refused; report(); });
const image = new Image();
image.onload = image.onerror = () => { ++tries; report(); };
image.src = '%1/pixel.png';
fetch('%1/secret').then(() => {}, () => {}).then(() => { ++tries; report(); });
</script><!-- --><!doctype html><html><head></head><body><p>page</p></body></html>)").arg(target);
  QQuickItem* page = show({{"document", previewDocument(document, QStringLiteral("en"))}});
  QTRY_COMPARE_WITH_TIMEOUT(titleOf(page), QStringLiteral("tries 2, refused 2"), tavro::test::waitLimit(240000));
  QVERIFY(listener.settle());
  QCOMPARE(listener.connections(), 0);
}

void TestPreviewPage::aCreationPageStaysOnItsDocument_data() {
  QTest::addColumn<QString>("body");
  QTest::newRow("location to a data address") << "<script>location = 'data:text/html,<p>away</p>';</script>";
  // A mail address belongs to another program, so following it would launch one, even from inside
  // a frame.
  QTest::newRow("a frame of a mail address") << R"(<iframe src="mailto:someone@example.com"></iframe>)";
  QTest::newRow("navigating to https") << "<script>location.href = 'https://example.com/';</script>";
  QTest::newRow("a mail link followed") << R"(<a id="m" href="mailto:someone@example.com">m</a><script>document.getElementById('m').click();</script>)";
}

void TestPreviewPage::aCreationPageStaysOnItsDocument() {
  QFETCH(QString, body);
  // Shared by the rows, so it starts again from zero.
  opened_ = 0;
  QQuickItem* page = show({{"document", previewDocument(body, QStringLiteral("en"))}});
  // The spies are attached before the event loop runs again, as show() does not run it.
  QSignalSpy refused(page, SIGNAL(navigationRefused(QUrl, QString)));
  QSignalSpy external(page, SIGNAL(externalLinkBlocked(QUrl, QString)));
  // Which of the two signals comes depends on how the page tries to leave, and both carry the
  // message as their second argument.
  QTRY_VERIFY_WITH_TIMEOUT(refused.size() + external.size() > 0, tavro::test::waitLimit(240000));
  const QString message = (refused.isEmpty() ? external : refused).first().at(1).toString();
  QCOMPARE(message, QStringLiteral("Links to other pages are disabled in the preview."));
  // The controller still reports the address of the creation page itself, so the attempt did not
  // move it.
  QCOMPARE(controllerOf(page)->ownAddressUrl().scheme(), QStringLiteral("tavro-preview"));
  QCOMPARE(opened_, 0);
}

// The two lengths lie on either side of the inline limit. Changing that limit may mean changing
// them too.
void TestPreviewPage::largeDocumentsDisplay_data() {
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("scheme");
  QTest::newRow("1.3 MB from memory") << 1300000 << "tavro-preview";
  QTest::newRow("1.5 MB from a file") << 1500000 << "file";
}

void TestPreviewPage::largeDocumentsDisplay() {
  QFETCH(int, length);
  QFETCH(QString, scheme);
  // The script comes after the paragraph and reports its length as the engine parsed it, so a
  // document cut short would give a smaller number or no title.
  const QString body = QStringLiteral("<p id=\"big\">") + QString(length, u'x') +
                       QStringLiteral("</p><script>document.title = 'length ' + "
                                      "document.getElementById('big').textContent.length;</script>");
  QQuickItem* page = show({{"document", previewDocument(body, QStringLiteral("en"))}});
  QTRY_COMPARE_WITH_TIMEOUT(titleOf(page), QStringLiteral("length %1").arg(length),
                            tavro::test::waitLimit(240000));
  // The title is the same either way, and only the scheme tells whether the page came from memory
  // or from a file.
  QCOMPARE(controllerOf(page)->ownAddressUrl().scheme(), scheme);
}

int main(int argc, char** argv) {
  // The preview's own origin is on this computer, as a local service's is;
  // the engine lets that origin alone through.
  fake::FakeService preview;
  // The service must be up before the next line, which needs its final address.
  if (!preview.start()) return 1;
  // Comes before the application object, as Qt WebEngine has to be set up before one exists.
  prepareEmbeddedBrowser({QUrl(QString::fromStdString(preview.baseUrlString()))});
  QGuiApplication app(argc, argv);
  // Declared last, so its window and engine are destroyed while the application and the service
  // still exist.
  TestPreviewPage test(preview);
  return QTest::qExec(&test, argc, argv);
}

#include "tst_preview_page.moc"
