// The guarded ways out of the program: which addresses may leave, the
// narrower entry for addresses from the service or from replies, site pages
// and names that repeat an e-mail address.

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include "l10n/l10n.h"
#include "publishing/publish_status.h"
#include "util/link_opener.h"
#include "util/links.h"
#include "util/names.h"

namespace {

// Replaces urlOpener for one test and records what reached it.
class RecordingOpener {
 public:
  RecordingOpener() {
    saved_ = tavro::urlOpener;
    tavro::urlOpener = [this](QUrl address) -> QCoro::Task<bool> {
      opened.append(address);
      co_return true;
    };
  }
  ~RecordingOpener() { tavro::urlOpener = saved_; }
  QList<QUrl> opened;

 private:
  tavro::UrlOpener saved_;
};

}  // namespace

class TestLinks : public QObject {
  Q_OBJECT

 private slots:
  void isOpenableUri_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("openable");
    QTest::newRow("https") << "https://tavro.app/fr/legal/terms" << true;
    QTest::newRow("http") << "http://example.com" << true;
    QTest::newRow("scheme case") << "HTTPS://example.com" << true;
    QTest::newRow("http without host") << "http:///path" << false;
    QTest::newRow("https without host") << "https:" << false;
    QTest::newRow("mailto") << "mailto:help@tavro.app" << true;
    QTest::newRow("mailto empty") << "mailto:" << true;
    QTest::newRow("local file") << "file:///home/me/report.pdf" << true;
    QTest::newRow("file with host") << "file://server/share/report.pdf" << false;
    QTest::newRow("file network share") << "file:////server/share/report.pdf" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("ftp") << "ftp://example.com/file" << false;
    QTest::newRow("tavro scheme") << "tavro://conversation/1" << false;
    QTest::newRow("user name") << "https://tavro.site@evil.example/" << false;
    QTest::newRow("user and password") << "http://tavro.site:pw@evil.example/" << false;
    QTest::newRow("password only") << "https://:pw@evil.example/" << false;
    QTest::newRow("encoded at in the path") << "https://evil.example/tavro.site%40x" << true;
    QTest::newRow("file with user") << "file://me@/home/me/report.pdf" << false;
  }
  void isOpenableUri() {
    QFETCH(QString, address);
    QFETCH(bool, openable);
    QCOMPARE(tavro::isOpenableUri(QUrl(address)), openable);
  }

  void serviceLinks_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.com/a?b=c" << true;
    QTest::newRow("http") << "http://example.com" << true;
    QTest::newRow("mailto") << "mailto:billing@tavro.app" << true;
    QTest::newRow("reply link to a local file") << "file:///etc/passwd" << false;
    QTest::newRow("file with host") << "file://server/share" << false;
    QTest::newRow("sms") << "sms:+33612345678" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("https without host") << "https:" << false;
    QTest::newRow("relative") << "/fr/help" << false;
  }
  void serviceLinks() {
    QFETCH(QString, address);
    QFETCH(bool, opened);
    RecordingOpener opener;
    QCOMPARE(QCoro::waitFor(tavro::openServiceLink(QUrl(address))), opened);
    QCOMPARE(opener.opened.size(), opened ? 1 : 0);
  }

  // An address whose user info reads as our site never leaves, whichever
  // entry a feature goes through; the same host without it does.
  void userInfoNeverLeaves_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("site name as user") << "https://tavro.site@evil.example/" << false;
    QTest::newRow("user and password") << "https://tavro.site:443@evil.example/x" << false;
    QTest::newRow("upper-case scheme") << "HTTPS://tavro.site@evil.example" << false;
    QTest::newRow("plain host") << "https://evil.example/" << true;
  }
  void userInfoNeverLeaves() {
    QFETCH(QString, address);
    QFETCH(bool, opened);
    RecordingOpener opener;
    QCOMPARE(QCoro::waitFor(tavro::openServiceLink(QUrl(address))), opened);
    QCOMPARE(QCoro::waitFor(tavro::openSiteAddress(address)), opened);
    QCOMPARE(opener.opened.size(), opened ? 2 : 0);
    if (!opened) {
      // The desktop itself is never asked.
      QVERIFY(!QCoro::waitFor(tavro::openInBrowser(QUrl(address))));
      tavro::L10n scope(QStringLiteral("en"));
      tavro::LinkOpener links(nullptr);
      QSignalSpy failed(&links, &tavro::LinkOpener::failed);
      links.openServiceLink(address);
      QTRY_COMPARE(failed.size(), 1);
      QCOMPARE(opener.opened.size(), 0);
    }
  }

  void serviceLinkReportsTheOpenersFailure() {
    const tavro::UrlOpener saved = tavro::urlOpener;
    tavro::urlOpener = [](QUrl) -> QCoro::Task<bool> { co_return false; };
    QVERIFY(!QCoro::waitFor(tavro::openServiceLink(QUrl(QStringLiteral("https://example.com")))));
    tavro::urlOpener = saved;
  }

  void viewsHearWhyAReplyLinkDidNotOpen() {
    tavro::L10n scope(QStringLiteral("en"));
    RecordingOpener opener;
    tavro::LinkOpener links(nullptr);
    QSignalSpy failed(&links, &tavro::LinkOpener::failed);
    links.openServiceLink(QStringLiteral("file:///etc/passwd"));
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("The link couldn't be opened: file:///etc/passwd"));
    links.openServiceLink(QStringLiteral("https://example.com/source"));
    QTRY_COMPARE(opener.opened.size(), 1);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(opener.opened.first(), QUrl(QStringLiteral("https://example.com/source")));
  }

  void openInBrowserRefusesWithoutAsking() {
    // A refused scheme never reaches the desktop.
    QVERIFY(!QCoro::waitFor(tavro::openInBrowser(QUrl(QStringLiteral("javascript:alert(1)")))));
  }

  void sitePage() {
    QCOMPARE(tavro::sitePage(QStringLiteral("https://tavro.app"), QStringLiteral("fr"), QStringLiteral("legal/terms")),
             QUrl(QStringLiteral("https://tavro.app/fr/legal/terms")));
  }

  void looksLikeEmailName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");  // "-" for none
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty") << "  "
                           << "a@b.c" << true;
    QTest::newRow("contains @") << "jane@home"
                                << "-" << true;
    QTest::newRow("Jane.Doe") << "Jane.Doe"
                              << "jane.doe@example.com" << true;
    QTest::newRow("jane.doe") << "jane.doe"
                              << "jane.doe@example.com" << true;
    QTest::newRow("Jane Doe") << "Jane Doe"
                              << "jane.doe@example.com" << false;
    QTest::newRow("j.doe of jdoe42") << "j.doe"
                                     << "jdoe42@example.com" << true;
    QTest::newRow("an of anna") << "an"
                                << "anna@example.com" << false;
    QTest::newRow("no e-mail") << "Jane"
                               << "-" << false;
    QTest::newRow("e-mail without @") << "jane"
                                      << "jane" << false;
    QTest::newRow("e-mail begins with @") << "jane"
                                          << "@jane" << false;
    QTest::newRow("plus base") << "jane"
                               << "jane+news@example.com" << true;
    QTest::newRow("leading plus keeps whole") << "+jane"
                                              << "+jane@example.com" << true;
    QTest::newRow("underscore short") << "j_d"
                                      << "jd@example.com" << false;
    QTest::newRow("digit prefix") << "jdoe4"
                                  << "jdoe42@example.com" << true;
  }
  void looksLikeEmailName() {
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(bool, expected);
    const std::optional<QString> address = email == QLatin1String("-") ? std::nullopt : std::optional(email);
    QCOMPARE(tavro::looksLikeEmailName(name, address), expected);
  }
};

QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
