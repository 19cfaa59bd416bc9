// Where embedded pages may go: the server preview's local-network rule (host
// by host, over navigations and over every request), the creation page's
// navigation rule, and the page's own-address and outside-scheme tests.
#include <QTest>

#include "platform/local_network.h"
#include "platform/navigation_policy.h"

using tavro::isLocalNetworkHost;

// The rules under test are plain functions from an address to an answer, so the tests are tables
// and need neither a page nor an engine. Qt Test pairs each function with the one of the same name
// ending in _data and runs it once per row.
class TestBrowserPolicies : public QObject {
  Q_OBJECT

 private slots:
  void serverPreviewHosts_data();
  void serverPreviewHosts();
  void serverPreviewNavigations_data();
  void serverPreviewNavigations();
  void serverPreviewRequests_data();
  void serverPreviewRequests();
  void creationNavigations_data();
  void creationNavigations();
  void ownAddress_data();
  void ownAddress();
  void outsideSchemes();
  void refusalsTheEngineReports_data();
  void refusalsTheEngineReports();
};

void TestBrowserPolicies::serverPreviewHosts_data() {
  QTest::addColumn<QString>("host");
  QTest::addColumn<bool>("local");
  const QStringList local{
      "localhost", "LOCALHOST.", "app.localhost", "10.1.2.3", "172.16.0.1", "172.31.255.255", "192.168.0.5",
      "169.254.1.1", "100.64.0.1", "100.127.0.1", "0.0.0.0", "127.0.0.1", "[::1]", "[::]", "[fe80::1]", "[fd12::1]",
      "[::ffff:192.168.0.5]",
      // A dotted address is judged by its first two numbers only.
      "10.300.1.1",
      // Names of the local network's multicast DNS.
      "printer.local", "NAS.Local.",
      // The forms engines write addresses in.
      "[::ffff:c0a8:5]", "[0:0:0:0:0:0:0:1]", "[FEBF::1]", "[fc00::1]",
  };
  const QStringList publicHosts{
      "172.15.0.1", "172.32.0.1", "192.169.0.1", "169.253.1.1", "100.63.0.1", "100.128.0.1", "11.0.0.1",
      "[2001:db8::1]", "[::ffff:8.8.8.8]", "[::ffff:808:808]", "example.com", "preview.tavro.app",
      "localhost.example.com", "local", "fec0::1",
  };
  for (const QString& host : local) QTest::addRow("local %s", qPrintable(host)) << host << true;
  for (const QString& host : publicHosts) QTest::addRow("public %s", qPrintable(host)) << host << false;
}

// Hosts go in as written, with capitals, final dots and brackets, so the function has to cope with
// each of these forms itself.
void TestBrowserPolicies::serverPreviewHosts() {
  QFETCH(QString, host);
  QFETCH(bool, local);
  QCOMPARE(isLocalNetworkHost(host), local);
}

void TestBrowserPolicies::serverPreviewNavigations_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("mainFrame");
  // Local hosts are refused in either kind of frame. The frame flag matters for data and blob,
  // which may fill a frame but not replace the page.
  QTest::addColumn<bool>("allowed");
  QTest::newRow("public https") << "https://preview.example.com/app" << true << true;
  QTest::newRow("public http in a frame") << "http://example.org/" << false << true;
  QTest::newRow("loopback") << "http://127.0.0.1:3000/" << true << false;
  QTest::newRow("private network in a frame") << "https://192.168.1.1/admin" << false << false;
  // No host means nothing to judge, so the answer is no, even though http itself is a permitted
  // scheme.
  QTest::newRow("empty host") << "http:///path" << true << false;
  QTest::newRow("about:blank") << "about:blank" << true << true;
  QTest::newRow("data in the main frame") << "data:text/html,x" << true << false;
  QTest::newRow("data in a frame") << "data:text/html,x" << false << true;
  QTest::newRow("blob in the main frame") << "blob:https://a.example/1" << true << false;
  QTest::newRow("blob in a frame") << "blob:https://a.example/1" << false << true;
  QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
  QTest::newRow("file") << "file:///etc/passwd" << false << false;
  QTest::newRow("mailto") << "mailto:a@example.com" << true << false;
  QTest::newRow("unreadable") << "" << true << false;
}

void TestBrowserPolicies::serverPreviewNavigations() {
  QFETCH(QString, address);
  QFETCH(bool, mainFrame);
  QFETCH(bool, allowed);
  // An empty text in the table stands for an address that could not be read. It is passed as no
  // value, and the rule must refuse it.
  const std::optional<QUrl> url = address.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(address));
  QCOMPARE(tavro::serverPreviewNavigationAllowed(url, mainFrame), allowed);
}

// This rule looks at every load, not just at page changes, so sockets count too and no frame flag
// exists. Without it a public page could still fetch from the local network.
void TestBrowserPolicies::serverPreviewRequests_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("allowed");
  QTest::newRow("public fetch") << "https://api.example.com/data" << true;
  QTest::newRow("public socket") << "wss://live.example.com/socket" << true;
  QTest::newRow("loopback fetch") << "http://127.0.0.1:8080/secret" << false;
  // The port plays no part: the host alone makes this local.
  QTest::newRow("local socket") << "ws://printer.local:9100/" << false;
  QTest::newRow("private socket") << "wss://10.0.0.2/" << false;
  QTest::newRow("file") << "file:///home/user/.ssh/id_rsa" << false;
  // The host is public, so only the scheme can cause this refusal.
  QTest::newRow("another scheme") << "ftp://example.com/" << false;
  QTest::newRow("data") << "data:image/png;base64,AA==" << true;
  QTest::newRow("the program's documents") << "tavro-preview://0123abcd/1" << true;
}

void TestBrowserPolicies::serverPreviewRequests() {
  QFETCH(QString, address);
  QFETCH(bool, allowed);
  QCOMPARE(tavro::serverPreviewRequestAllowed(QUrl(address)), allowed);
}

// Much stricter than the server preview: web addresses are refused in the main frame and in frames
// alike.
void TestBrowserPolicies::creationNavigations_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("mainFrame");
  QTest::addColumn<bool>("allowed");
  QTest::newRow("about:blank") << "about:blank" << true << true;
  QTest::newRow("about:srcdoc") << "about:srcdoc" << true << true;
  // Shows that the about scheme is not enough; the exact page counts.
  QTest::newRow("another about page") << "about:config" << true << false;
  QTest::newRow("data in the main frame") << "data:text/html,x" << true << false;
  QTest::newRow("https in the main frame") << "https://example.com/" << true << false;
  QTest::newRow("http in the main frame") << "http://example.com/" << true << false;
  QTest::newRow("file in the main frame") << "file:///tmp/x.html" << true << false;
  QTest::newRow("data in a frame") << "data:text/html,x" << false << true;
  // Frames may show content that the page itself made, as data, blob or srcdoc, but nothing
  // fetched from elsewhere.
  QTest::newRow("blob in a frame") << "blob:tavro-preview://a/1" << false << true;
  QTest::newRow("srcdoc in a frame") << "about:srcdoc" << false << true;
  QTest::newRow("https in a frame") << "https://example.com/" << false << false;
  QTest::newRow("file in a frame") << "file:///etc/passwd" << false << false;
  QTest::newRow("unreadable") << "" << false << false;
}

void TestBrowserPolicies::creationNavigations() {
  QFETCH(QString, address);
  QFETCH(bool, mainFrame);
  QFETCH(bool, allowed);
  const std::optional<QUrl> url = address.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(address));
  QCOMPARE(tavro::creationNavigationAllowed(url, mainFrame), allowed);
}

void TestBrowserPolicies::ownAddress_data() {
  QTest::addColumn<QString>("own");
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("same");
  // Each row but the last compares against this one file address, so the differences lie in the
  // second column.
  const QString file = QStringLiteral("file:///tmp/tavro-preview-ab12/1/tavro-creation.html");
  QTest::newRow("the same") << file << file << true;
  QTest::newRow("other letter case") << file << "file:///TMP/Tavro-Preview-AB12/1/TAVRO-creation.html" << true;
  // %2D is the hyphen, so both sides must be brought to the same encoding before they are
  // compared.
  QTest::newRow("percent-encoded") << file << "file:///tmp/tavro%2Dpreview-ab12/1/tavro-creation.html" << true;
  // A fragment or a query makes it another address, although the file is the same.
  QTest::newRow("another fragment") << file << file + "#top" << false;
  QTest::newRow("a query") << file << file + "?v=2" << false;
  QTest::newRow("no own address") << "" << file << false;
}

void TestBrowserPolicies::ownAddress() {
  QFETCH(QString, own);
  QFETCH(QString, address);
  QFETCH(bool, same);
  // A page without an address of its own matches nothing.
  const std::optional<QUrl> ownUrl = own.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(own));
  QCOMPARE(tavro::isSameAddress(ownUrl, QUrl(address)), same);
}

void TestBrowserPolicies::outsideSchemes() {
  // "foo:bar" shows that an unknown scheme counts as outside, so a new scheme of the program's own
  // has to be made known to the function.
  for (const char* outside : {"mailto:a@example.com", "sms:+33100000000", "tel:+331", "steam://run/1", "foo:bar"})
    QVERIFY2(tavro::isOutsideScheme(QUrl(QString::fromLatin1(outside))), outside);
  // The uppercase HTTP row holds because QUrl turns schemes into lower case. The last argument of
  // QVERIFY2 names the address that failed.
  for (const char* inside : {"https://example.com/", "HTTP://example.com/", "about:blank", "data:,x", "blob:x",
                             "file:///tmp/a.html", "tavro-preview://ab/1", "wss://example.com/"})
    QVERIFY2(!tavro::isOutsideScheme(QUrl(QString::fromLatin1(inside))), inside);
}

// The function reads the engine's message text, so these rows fix the wording it depends on. Only
// refused navigations count: the refused script reads much alike but must give no result.
void TestBrowserPolicies::refusalsTheEngineReports_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("refusal");
  QTest::addColumn<QString>("address");
  QTest::newRow("top frame to data") << "Not allowed to navigate top frame to data URL: data:text/html,<p>x" << true
                                     << "data:text/html,<p>x";
  // The quotes are empty here, so it is a refusal without a known address.
  QTest::newRow("frame of another program")
      << R"(Refused to frame '' because it violates the following Content Security Policy directive: "frame-src 'none'".)"
      << true << "";
  QTest::newRow("frame of a site")
      << R"(Refused to frame 'https://example.com/' because it violates the following Content Security Policy directive: "frame-src 'none'".)"
      << true << "https://example.com/";
  QTest::newRow("a script refused") << R"(Refused to load the script 'https://x.example/a.js' because it violates)"
                                    << false << "";
  QTest::newRow("the page's own line") << "Uncaught TypeError: x is undefined" << false << "";
}

void TestBrowserPolicies::refusalsTheEngineReports() {
  QFETCH(QString, message);
  QFETCH(bool, refusal);
  QFETCH(QString, address);
  const std::optional<QUrl> refused = tavro::navigationRefusedByEngine(message);
  // Three outcomes are told apart: no value for other messages, a value with an empty address, and
  // a value with the address refused.
  QCOMPARE(refused.has_value(), refusal);
  if (refused) QCOMPARE(*refused, QUrl(address));
}

// The guiless main creates only a core application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestBrowserPolicies)
#include "tst_browser_policies.moc"
