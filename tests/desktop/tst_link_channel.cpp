// Links on Linux: the launch argument, links and raise requests handed over
// by a second start through the per-user socket (the program itself started
// a second time exits 0), the message cap, and the desktop entry that
// registers the scheme.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "desktop/link_channel.h"
#include "desktop/link_scheme_entry.h"
#include "support/wait_limits.h"

using namespace tavro;

class TestLinkChannel : public QObject {
  Q_OBJECT

  QTemporaryDir runtime_;
  QStringList received_;

 private slots:
  void initTestCase() {
    QVERIFY(runtime_.isValid());
    // The socket in a folder of the test's own.
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    QVERIFY(LinkChannel::serverName().startsWith(runtime_.path()));
    QVERIFY(LinkChannel::serverName().endsWith(QStringLiteral("tavro-links-%1").arg(getuid())));
  }

  void launchLink_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("link");
    QTest::newRow("none") << QStringList{"tavro"} << "";
    QTest::newRow("after an option") << QStringList{"tavro", "--gallery", "TAVRO://new?prompt=x"}
                                     << "TAVRO://new?prompt=x";
    QTest::newRow("the program itself is not a link") << QStringList{"tavro:x"} << "";
  }
  void launchLink() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, link);
    QCOMPARE(LinkChannel::launchLinkOf(arguments).value_or(QString()), link);
  }

  // The first instance: its launch link first, then a second start's link
  // and raise request; a message over the cap is dropped.
  void handsOverToTheRunningInstance() {
    QVERIFY(!LinkChannel::handOver(LinkChannel::serverName(), QStringLiteral("tavro://new")));  // nobody yet
    LinkChannel* channel = LinkChannel::instance();
    QVERIFY(channel->listen(LinkChannel::serverName(), QStringLiteral("tavro://launch")));
    QSignalSpy raised(channel, &LinkChannel::raiseRequested);
    channel->subscribe([this](const QString& link) { received_.append(link); });
    QCOMPARE(received_, QStringList{"tavro://launch"});

    QVERIFY(LinkChannel::handOver(LinkChannel::serverName(), QStringLiteral("tavro://conversation/abc")));
    QTRY_COMPARE(raised.count(), 1);
    QCOMPARE(received_, (QStringList{"tavro://launch", "tavro://conversation/abc"}));

    // Without a link: the window only.
    QVERIFY(LinkChannel::handOver(LinkChannel::serverName(), std::nullopt));
    QTRY_COMPARE(raised.count(), 2);
    QCOMPARE(received_.size(), 2);

    // Too long without an end: the peer is cut off, nothing is delivered.
    QLocalSocket flood;
    flood.connectToServer(LinkChannel::serverName());
    QVERIFY(flood.waitForConnected(5000));
    flood.write(QByteArray("link tavro://new?prompt=") + QByteArray(LinkChannel::maxMessageBytes + 10, 'a'));
    flood.flush();
    QTRY_COMPARE(flood.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(received_.size(), 2);
  }

  // The program started a second time with a link hands it over and exits 0.
  void secondStartExitsZero() {
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/host/tavro"));
    if (!QFile::exists(program)) QSKIP("the host program is not built");
    received_.clear();
    QSignalSpy raised(LinkChannel::instance(), &LinkChannel::raiseRequested);
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(program, {QStringLiteral("tavro://conversation/0123456789abcdefghijklmnop")});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 60000 * test::waitScale());
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(received_, QStringList{"tavro://conversation/0123456789abcdefghijklmnop"});
    QTRY_COMPARE(raised.count(), 1);
  }

  // Written at each start into the user's applications folder.
  void writesTheDesktopEntry() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const auto path = writeLinkSchemeEntry(QStringLiteral("/opt/My \"Apps\"/100%/tavro"));
    if (before.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", before);
    QVERIFY(path);
    QCOMPARE(*path, data.filePath(QStringLiteral("applications/tavro.desktop")));
    QFile file(*path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QVERIFY(text.contains(QStringLiteral("\nMimeType=x-scheme-handler/tavro;\n")));
    // Quoted, the quote escaped for the Exec line and again for the file.
    QVERIFY2(text.contains(QStringLiteral("\nExec=\"/opt/My \\\\\"Apps\\\\\"/100%%/tavro\" %u\n")), qPrintable(text));
  }
};

QTEST_GUILESS_MAIN(TestLinkChannel)
#include "tst_link_channel.moc"
