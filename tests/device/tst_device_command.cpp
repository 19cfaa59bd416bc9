/*
 * Tests the running of shell commands on the device, from its parts up to real processes. The log,
 * the final text and the UTF-8 decoder are checked on their own with small inputs. The other tests
 * go through runDeviceCommand, mostly by way of run(), which waits for the coroutine and uses a
 * temporary folder as the working folder. Tests about leftover processes have the child write its
 * pid into that folder, then look it up under /proc, so they need Linux.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QCoro/QCoroTask>
#include <csignal>

#include "device/device_command.h"

using namespace tavro;
using namespace std::chrono_literals;

namespace {

const QString kCut = QStringLiteral("\n[… journal tronqué à 200 Ko]");

// Whether the process is gone (a zombie nobody reaps counts as gone).
bool processGone(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  // The state follows the program name, which stands in parentheses and may contain some itself,
  // hence the last ")". In "123 (sleep) Z 1" it is at index 10 and the state at 12, two further
  // on.
  const qsizetype close = text.lastIndexOf(')');
  return close >= 0 && text.mid(close + 2, 1) == "Z";
}

// Gives 0 when the file is missing or holds no number. Callers check for a pid above 0 before they
// look for the process.
qint64 readPid(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return file.readAll().trimmed().toLongLong();
}

}  // namespace

class TestDeviceCommand : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;

  // Waits for the coroutine and returns its result. When outputs is given, it collects the text
  // passed to each output callback, in order.
  DeviceToolResult run(const QString& command, DeviceCommandLimits limits = {}, QStringList* outputs = nullptr) {
    return QCoro::waitFor(runDeviceCommand(Json{{"command", command.toStdString()}}, folder_.path(),
                                           [outputs](const QString& o) {
                                             if (outputs) outputs->append(o);
                                           },
                                           limits));
  }

 private slots:
  void log_data() {
    QTest::addColumn<QList<qsizetype>>("pieces");
    QTest::addColumn<qsizetype>("kept");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("callbacks");
    QTest::newRow("within the bound") << QList<qsizetype>{100, 200} << qsizetype(300) << false << 2;
    // 204800 bytes is 200 * 1024 and still fits. The next byte sets the cut mark and makes the
    // second callback, and the 5 after it are dropped without one.
    QTest::newRow("exactly the bound, then one byte")
        << QList<qsizetype>{204800, 1, 5} << qsizetype(204800) << true << 2;
    // A piece that would pass the bound is dropped whole, not shortened, so nothing but the cut
    // mark remains.
    QTest::newRow("first piece past the bound") << QList<qsizetype>{204801, 1} << qsizetype(0) << true << 1;
    QTest::newRow("empty pieces are ignored") << QList<qsizetype>{0, 10, 0} << qsizetype(10) << false << 1;
  }
  void log() {
    QFETCH(QList<qsizetype>, pieces);
    QFETCH(qsizetype, kept);
    QFETCH(bool, cut);
    QFETCH(int, callbacks);
    QStringList seen;
    DeviceCommandLog log([&](const QString& o) { seen.append(o); });
    for (qsizetype size : pieces) log.add(QString(size, u'a'));
    QCOMPARE(log.cut(), cut);
    QCOMPARE(log.text(), QString(kept, u'a') + (cut ? kCut : QString()));
    QCOMPARE(seen.size(), callbacks);
    // Each callback carries the whole log so far, so the last one equals the final text, cut mark
    // included.
    QCOMPARE(seen.last(), log.text());
  }

  void logCountsUtf8Bytes() {
    // With a bound of 4 bytes, 2 + 4 = 6 is too many and the second piece is dropped. Counted in
    // characters, 1 + 2 = 3 would have fitted.
    DeviceCommandLog log({}, 4);
    log.add(QStringLiteral("é"));   // 2 bytes
    log.add(QStringLiteral("éé"));  // 4 more: past the bound
    QCOMPARE(log.text(), QStringLiteral("é") + kCut);
  }

  void output_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("interrupted");
    QTest::addColumn<QString>("output");
    QTest::newRow("empty") << "" << false << "(aucune sortie)";
    QTest::newRow("blank") << " \n\t" << false << "(aucune sortie)";
    // Blank output counts as none, but output with some text keeps its spaces and line ends.
    QTest::newRow("kept untrimmed") << "  a\n" << false << "  a\n";
    QTest::newRow("interrupted without output") << "" << true << "[commande interrompue après 120 s]";
    // The notice is set off by a line break of its own, which gives an empty line after "a\n".
    // Without output there is no such break.
    QTest::newRow("interrupted after output") << "a\n" << true << "a\n\n[commande interrompue après 120 s]";
  }
  void output() {
    QFETCH(QString, log);
    QFETCH(bool, interrupted);
    QFETCH(QString, output);
    QCOMPARE(deviceCommandOutput(log, interrupted, 120s), output);
  }

  void decoder() {
    Utf8StreamDecoder decoder;
    const QByteArray text = QStringLiteral("é€").toUtf8();  // 2 + 3 bytes
    // Half of "é" gives no text yet: the byte is held until the rest arrives.
    QString decoded = decoder.decode(text.left(1));
    QCOMPARE(decoded, QString());
    // Completes "é" and brings two of the three bytes of "€", which wait for the last one.
    decoded += decoder.decode(text.mid(1, 3));
    decoded += decoder.decode(text.mid(4));
    QCOMPARE(decoded, QStringLiteral("é€"));
    QCOMPARE(decoder.finish(), QString());
    // 0xff cannot occur in UTF-8, so it is replaced at once instead of being held.
    QCOMPARE(decoder.decode(QByteArray("a\xff")), QStringLiteral("a\uFFFD"));
    QCOMPARE(QString(decoder.decode(text.left(3))), QStringLiteral("é"));  // and the first byte of "€"
    // An incomplete character still held when the stream ends becomes one replacement character.
    QCOMPARE(decoder.finish(), QStringLiteral("\uFFFD"));
  }

  void refusals_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("error");
    const QString noFolder = QStringLiteral("aucun dossier de travail ouvert : impossible de lancer la commande");
    QTest::newRow("spaces only") << R"({"command": "   "})" << "/tmp" << "commande vide";
    QTest::newRow("missing") << R"({})" << "/tmp" << "commande vide";
    QTest::newRow("null") << R"({"command": null})" << "/tmp" << "commande vide";
    QTest::newRow("no folder") << R"({"command": "ls"})" << "<none>" << noFolder;
    QTest::newRow("empty folder") << R"({"command": "ls"})" << "" << noFolder;
    QTest::newRow("folder gone") << R"({"command": "ls"})" << "/nonexistent/tavro"
                                 << "commande impossible à lancer : No such file or directory";
  }
  void refusals() {
    QFETCH(QString, input);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    const std::optional<QString> path = folder == QLatin1String("<none>") ? std::nullopt : std::optional(folder);
    const auto result = QCoro::waitFor(runDeviceCommand(Json::parse(input.toStdString()), path, {}, {}));
    QCOMPARE(result, DeviceToolResult::ofError(error));
  }

  void runs_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no output") << "true" << "(aucune sortie)" << 0;
    // A nonzero exit code is a normal result with output and code. The error field is for commands
    // that could not be run.
    QTest::newRow("failure keeps its output, no error") << "echo oops >&2; exit 1" << "oops\n" << 1;
    QTest::newRow("in the linked folder") << "basename \"$PWD\"" << "<folder>\n" << 0;
    QTest::newRow("malformed bytes replaced") << R"(printf 'a\377b')" << "a\uFFFDb" << 0;
    // cat reads until its input ends, so it finishes here because the command's input is already
    // at its end.
    QTest::newRow("input is empty") << "cat" << "(aucune sortie)" << 0;
  }
  void runs() {
    QFETCH(QString, command);
    QFETCH(QString, output);
    QFETCH(int, exitCode);
    // The temporary folder's name is known only at run time, so the table holds a marker for it.
    output.replace(QLatin1String("<folder>"), QDir(folder_.path()).dirName());
    const auto result = run(command);
    QCOMPARE(result, DeviceToolResult::ofOutput(output, exitCode));
  }

  void bothStreamsGoToOneLog() {
    QStringList outputs;
    // The pauses let each line arrive as its own piece, which the exact list of callbacks below
    // relies on.
    const auto result = run(QStringLiteral("echo one; sleep 0.05; echo two >&2; sleep 0.05; echo three"), {}, &outputs);
    QCOMPARE(result.output, QStringLiteral("one\ntwo\nthree\n"));
    QCOMPARE(outputs, (QStringList{"one\n", "one\ntwo\n", "one\ntwo\nthree\n"}));
  }

  void largeOutputIsCut() {
    QStringList outputs;
    // 300 * 1024 bytes, well past the bound. The exit code 0 shows that output is still read after
    // the cut, since tr would fail on a closed pipe.
    const auto result = run(QStringLiteral("head -c 307200 /dev/zero | tr '\\0' a"), {}, &outputs);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!result.error);
    QVERIFY(result.output->endsWith(kCut));
    const QString kept = result.output->chopped(kCut.size());
    // May be below the limit, because the piece that crosses it is dropped whole.
    QVERIFY(kept.size() <= kDeviceLogLimit);
    QCOMPARE(kept, QString(kept.size(), u'a'));
    QCOMPARE(outputs.last(), *result.output);
  }

  // The interpreter alone used to be killed at the limit: its children kept
  // running and kept the output open.
  void timeLimitKillsTheWholeCommand() {
    const DeviceCommandLimits limits{300ms, 10s};
    const QString pidFile = folder_.filePath(QStringLiteral("child.pid"));
    QElapsedTimer clock;
    clock.start();
    // exec keeps the pid, so the number written by the inner shell is that of the sleep. "never"
    // would show up if the sleep were killed and the outer shell went on.
    const auto result = run(QStringLiteral("echo started; sh -c 'echo $$ > child.pid; exec sleep 30'; echo never"),
                            limits);
    // Far below both the 10 s grace and the 30 s sleep, so the result waited for neither.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(result.output, deviceCommandOutput(QStringLiteral("started\n"), true, limits.timeLimit));
    QVERIFY(result.output->endsWith(QStringLiteral(" s]")));
    // The shell convention for death by a signal: 128 + 9 = 137.
    QCOMPARE(result.exitCode, 128 + SIGKILL);
    QVERIFY(!result.error);
    const qint64 child = readPid(pidFile);
    QVERIFY(child > 0);
    // Polled, because a killed process can take a moment to disappear.
    QTRY_VERIFY(processGone(child));
  }

  // A background child that holds the output open used to hold the result back.
  void backgroundChildDoesNotHoldTheResult() {
    const DeviceCommandLimits limits{10s, 200ms};
    const QString pidFile = folder_.filePath(QStringLiteral("background.pid"));
    QElapsedTimer clock;
    clock.start();
    // The shell exits right after "done", while the sleep it leaves behind still holds the output
    // open. The 200 ms grace bounds the wait for that output.
    const auto result = run(QStringLiteral("sh -c 'echo $$ > background.pid; exec sleep 30' & echo done"), limits);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(result, DeviceToolResult::ofOutput(QStringLiteral("done\n"), 0));
    const qint64 child = readPid(pidFile);
    QVERIFY(child > 0);
    // The background child does not outlive the command: it is ended too, although the command
    // itself succeeded.
    QTRY_VERIFY(processGone(child));
  }

  void lateOutputWithinTheGraceIsKept() {
    // The shell is gone after "early", and "late" comes about 0.1 s later, well within the 2 s
    // grace.
    const auto result = run(QStringLiteral("(sleep 0.1; echo late) & echo early"), {10s, 2s});
    QCOMPARE(result, DeviceToolResult::ofOutput(QStringLiteral("early\nlate\n"), 0));
  }
};

QTEST_MAIN(TestDeviceCommand)
#include "tst_device_command.moc"
