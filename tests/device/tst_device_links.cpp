// The guarded opener that the device tools use.
#include <QDesktopServices>
#include <QTest>
#include <QCoro/QCoroTask>

#include "util/links.h"

using namespace tavro;

// Checks the address filter by itself, then the opener built on it. For the second part the object
// registers itself as Qt's URL handler, so accepted addresses land in a list instead of starting a
// program.
class TestDeviceLinks : public QObject {
  Q_OBJECT

  QStringList handed_;

 public slots:
  // QDesktopServices calls this by its name, so it must remain a slot taking one QUrl.
  void handle(const QUrl& address) { handed_.append(address.toString()); }

 private slots:
  void openable_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("openable");
    QTest::newRow("https") << "https://tavro.app/fr/legal" << true;
    // QUrl turns the scheme into lower case when parsing.
    QTest::newRow("http in capitals") << "HTTP://example.com" << true;
    QTest::newRow("http without host") << "http:/nohost" << false;
    QTest::newRow("mailto") << "mailto:" << true;
    QTest::newRow("sms") << "sms:+33612?body=x" << true;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("local file") << "file:///home/me/report.pdf" << true;
    // A file address that names a host is refused, while a plain local path is accepted.
    QTest::newRow("file on a host") << "file://server/share" << false;
    QTest::newRow("custom scheme") << "tavro://chat/1" << false;
  }
  void openable() {
    QFETCH(QString, address);
    QFETCH(bool, openable);
    QCOMPARE(isOpenableUri(QUrl(address)), openable);
  }

  void openerHandsOnlyOpenableAddressesToTheDesktop() {
    for (const char* scheme : {"https", "mailto", "javascript"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handle");
    QVERIFY(QCoro::waitFor(urlOpener(QUrl(QStringLiteral("mailto:a@b.c")))));
    QVERIFY(QCoro::waitFor(urlOpener(QUrl(QStringLiteral("https://tavro.app")))));
    // A handler is registered for this scheme as well, so a false here shows that the opener
    // refused the address, not that nobody could take it.
    QVERIFY(!QCoro::waitFor(urlOpener(QUrl(QStringLiteral("javascript:alert(1)")))));
    QCOMPARE(handed_, (QStringList{"mailto:a@b.c", "https://tavro.app"}));
    // Handlers are registered for the whole process and point at this object, so they are removed
    // again.
    for (const char* scheme : {"https", "mailto", "javascript"})
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
};

QTEST_MAIN(TestDeviceLinks)
#include "tst_device_links.moc"
