/*
 * Tests the platform runner's dispatch, the prepared-message tool shared by platforms, and the
 * table of which tool runs where. The global opener and share function are swapped for recording
 * ones around each test, so no mail or message app is started. The fakes write to one recorder,
 * which also tells them whether to succeed, refuse or throw. Expected results are compared as
 * whole tool results, either an output or an error.
 */
#include <QTest>
#include <QCoro/QCoroTask>
#include <stdexcept>

#include "device/device_runner.h"
#include "device/device_runner_io.h"
#include "device/device_runner_shared.h"
#include "util/links.h"

using namespace tavro;

namespace {

// These replies are compared word for word, so a change of wording in the runner has to be made
// here too.
const QString kMailOpened = QStringLiteral(
    "Brouillon de courriel préparé et ouvert dans l'app de messagerie de la personne ; rien n'est envoyé sans elle.");
const QString kTextOpened =
    QStringLiteral("Message préparé et ouvert dans l'app de messages de la personne ; rien n'est envoyé sans elle.");
const QString kShared =
    QStringLiteral("Message préparé et proposé au partage ; la personne choisit l'app et l'envoie elle-même.");
const QString kNoShare = QStringLiteral("Aucune app de partage disponible sur cet appareil.");
const QString kCannotPrepare = QStringLiteral("Impossible de préparer le message sur cet appareil.");

QString notImplemented(const QString& tool) {
  return QStringLiteral("Outil « ") + tool +
         QStringLiteral(" » pas encore disponible sur cet appareil (implémentation native à brancher).");
}

// Records every address handed to the opener and every share.
struct Recorder {
  QStringList opened;
  QStringList shared;
  QString opens = QStringLiteral("yes");  // "yes", "no" or "throw"
  QString shareStatus = QStringLiteral("unavailable");  // or "throw"
};
// The fakes are free functions without access to the test object, so they reach its recorder
// through this pointer. It is set only between init and cleanup.
Recorder* gRecorder = nullptr;

QCoro::Task<bool> recordingOpener(QUrl address) {
  // Recorded before the outcome is decided, so refused and failed attempts show up too. The fully
  // encoded form keeps the escapes visible for comparison.
  gRecorder->opened.append(address.toString(QUrl::FullyEncoded));
  if (gRecorder->opens == QLatin1String("throw")) throw std::runtime_error("pas de lanceur");
  co_return gRecorder->opens == QLatin1String("yes");
}

QCoro::Task<QString> recordingShare(QString text, QString subject) {
  // Subject and text are joined as "S|B"; without a subject the entry is "|B".
  gRecorder->shared.append(subject + u'|' + text);
  if (gRecorder->shareStatus == QLatin1String("throw")) throw std::runtime_error("partage en panne");
  co_return gRecorder->shareStatus;
}

}  // namespace

class TestDeviceRunner : public QObject {
  Q_OBJECT

  UrlOpener savedOpener_;
  DeviceShareFacility savedShare_;
  Recorder recorder_;

 private slots:
  // QTest runs this before every test and every table row, so each row starts with an empty
  // recorder.
  void init() {
    savedOpener_ = urlOpener;
    savedShare_ = deviceShareFacility;
    recorder_ = Recorder();
    gRecorder = &recorder_;
    urlOpener = recordingOpener;
    deviceShareFacility = recordingShare;
  }
  void cleanup() {
    // Puts back the real functions even when the test failed, because QTest still calls cleanup
    // then.
    urlOpener = savedOpener_;
    deviceShareFacility = savedShare_;
    gRecorder = nullptr;
  }

  void preparedMessage_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("shareStatus");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("shared");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    // Inside a value, & = and + must be escaped, or the body "a&b=c+d" would be cut at the & and
    // read as another field. Without a recipient the address starts with "mailto:?".
    QTest::newRow("mail channel in capitals, no recipient")
        << R"({"channel": "MAIL", "subject": "Hi there", "body": "a&b=c+d"})" << "yes" << ""
        << QStringList{"mailto:?subject=Hi%20there&body=a%26b%3Dc%2Bd"} << QStringList() << kMailOpened << "";
    // No channel is given, so the @ decides. The plus sign stays as it is in the address, and é
    // becomes its two UTF-8 bytes, %C3%A9.
    QTest::newRow("recipient with @ means mail")
        << R"({"to": "jane+x@example.com", "message": "Salut é"})" << "yes" << ""
        << QStringList{"mailto:jane+x@example.com?body=Salut%20%C3%A9"} << QStringList() << kMailOpened << "";
    // With no body the address ends after the number, without a question mark.
    QTest::newRow("sms without body") << R"({"type": "sms", "phone": "+33 6 12"})" << "yes" << ""
                                      << QStringList{"sms:+33%206%2012"} << QStringList() << kTextOpened << "";
    QTest::newRow("number recipient by its text form")
        << R"({"app": "Messages", "number": 612345678, "text": "ok"})" << "yes" << ""
        << QStringList{"sms:612345678?body=ok"} << QStringList() << kTextOpened << "";
    QTest::newRow("text channel without recipient goes to sharing")
        << R"({"channel": "text", "subject": "S", "body": "B"})" << "yes" << "shared" << QStringList()
        << QStringList{"S|B"} << kShared << "";
    // A dismissed share still gives the success reply, since the message was prepared and offered.
    QTest::newRow("mail not opened falls through to sharing")
        << R"({"channel": "email", "body": "B"})" << "no" << "dismissed" << QStringList{"mailto:?body=B"}
        << QStringList{"|B"} << kShared << "";
    // The recipient has an @ but the channel is sms, so both ways are tried, mail first. Each
    // throws, sharing is then tried and is unavailable, and that last step decides the error.
    QTest::newRow("opener failure counts as not opened")
        << R"({"channel": "sms", "to": "a@b.c", "body": "B"})" << "throw" << "unavailable"
        << QStringList{"mailto:a@b.c?body=B", "sms:a@b.c?body=B"} << QStringList{"|B"} << "" << kNoShare;
    // This channel opens no address, and without a body the share function is not even called: the
    // shared list stays empty although it would have answered "shared".
    QTest::newRow("other channel, empty body cannot be shared")
        << R"({"channel": "whatsapp", "phone": "0612"})" << "yes" << "shared" << QStringList() << QStringList()
        << "" << kCannotPrepare;
    QTest::newRow("share failure") << R"({"body": "B"})" << "yes" << "throw" << QStringList() << QStringList{"|B"}
                                   << "" << kCannotPrepare;
    // An empty or null value does not hide a later key: app replaces the empty channel, recipient
    // replaces the empty to, and text replaces the null body.
    QTest::newRow("empty values count as nothing")
        << R"({"channel": "", "app": "sms", "to": "", "recipient": "0612", "body": null, "text": "T"})" << "yes"
        << "" << QStringList{"sms:0612?body=T"} << QStringList() << kTextOpened << "";
  }
  void preparedMessage() {
    QFETCH(QString, input);
    QFETCH(QString, opens);
    QFETCH(QString, shareStatus);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, shared);
    QFETCH(QString, output);
    QFETCH(QString, error);
    recorder_.opens = opens;
    recorder_.shareStatus = shareStatus;
    const auto result = QCoro::waitFor(runPreparedMessage(Json::parse(input.toStdString())));
    QCOMPARE(recorder_.opened, opened);
    QCOMPARE(recorder_.shared, shared);
    // An empty error column means the row expects success, so a row fills either output or error.
    QCOMPARE(result, error.isEmpty() ? DeviceToolResult::ofOutput(output) : DeviceToolResult::ofError(error));
  }

  void thisDesktopHasNoShareFacility() {
    // Undoes the fake that init installed, so the program's own default is tested.
    deviceShareFacility = savedShare_;
    const auto result = QCoro::waitFor(runPreparedMessage(Json{{"body", "B"}}));
    QCOMPARE(result, DeviceToolResult::ofError(kNoShare));
  }

  void dispatch_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    // "teleport" is no known tool, yet it gets the same reply as known tools without an
    // implementation.
    for (const char* tool : {"see_screen", "control_screen", "read_calendar", "read_contacts", "read_location",
                             "list_photos", "create_calendar_event", "create_reminder", "teleport"}) {
      QTest::newRow(tool) << tool << "{}" << "" << notImplemented(QString::fromLatin1(tool));
    }
    // A command of blanks only is rejected with an error before anything is started.
    QTest::newRow("run_command") << "run_command" << R"({"command": " "})" << "" << "commande vide";
    QTest::newRow("send_prepared_message") << "send_prepared_message" << R"({"channel": "mail"})" << kMailOpened
                                           << "";
  }
  void dispatch() {
    QFETCH(QString, tool);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, error);
    const std::unique_ptr<DeviceRunner> runner = createDeviceRunner();
    // The default factory must yield the desktop runner here; the cast gives null for any other
    // class.
    QVERIFY(dynamic_cast<IoDeviceRunner*>(runner.get()));
    const auto result = QCoro::waitFor(runner->run(tool, Json::parse(input.toStdString()), {}, QStringLiteral("/")));
    QCOMPARE(result, error.isEmpty() ? DeviceToolResult::ofOutput(output) : DeviceToolResult::ofError(error));
  }

  void sharedToolsLeaveTheRestToThePlatform() {
    // An empty result means the shared code does not handle the tool, and the platform runner has
    // to decide. It is not an error.
    QVERIFY(!QCoro::waitFor(runSharedDeviceTool(QStringLiteral("run_command"), Json::object())));
    QVERIFY(!QCoro::waitFor(runSharedDeviceTool(QStringLiteral("see_screen"), Json::object())));
  }

  void implementedOn_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("platforms");  // d, m, w
    QTest::newRow("write_file") << "write_file" << "dw";
    QTest::newRow("delete_path") << "delete_path" << "dw";
    QTest::newRow("run_command") << "run_command" << "d";
    QTest::newRow("send_prepared_message") << "send_prepared_message" << "dmw";
    QTest::newRow("read_location") << "read_location" << "";
    QTest::newRow("control_screen") << "control_screen" << "";
    QTest::newRow("unknown") << "teleport" << "";
  }
  void implementedOn() {
    QFETCH(QString, tool);
    QFETCH(QString, platforms);
    // A platform letter missing from the row means the tool must be reported as not implemented
    // there, so every row checks all three platforms both ways.
    QCOMPARE(DeviceToolName::implementedOn(tool, PlatformKind::desktop), platforms.contains(u'd'));
    QCOMPARE(DeviceToolName::implementedOn(tool, PlatformKind::mobile), platforms.contains(u'm'));
    QCOMPARE(DeviceToolName::implementedOn(tool, PlatformKind::web), platforms.contains(u'w'));
  }
};

QTEST_MAIN(TestDeviceRunner)
#include "tst_device_runner.moc"
