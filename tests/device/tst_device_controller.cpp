/*
 * Tests the controller that decides which device tools are announced, asks the person for consent
 * and runs them. Each test builds its own in-memory preferences and a fresh controller, so no
 * state passes between tests except the static members of the fake runner and the global runner
 * factory. Consent tests call awaitConsent first, answer through the controller, and then wait on
 * the task, which runs the event loop until the result is there. A spy on the changed signal
 * checks that real changes notify and repeated ones do not.
 */
#include <QSignalSpy>
#include <QTest>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <stdexcept>

#include "device/device_runner.h"
#include "device/device_controller.h"
#include "util/preferences.h"

using namespace tavro;
using namespace std::chrono_literals;

// The loading table keeps this type in a column, and a QTest column needs a type known to Qt's
// meta-type system. The optional lets a row tell an absent preference from an empty text.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString kEnabledKey = QStringLiteral("tavro.device.enabled");

// The allowed keys go into a set, so neither their order nor duplicates in the list reach the
// controller.
AiFeatures features(bool workspace, QStringList allowed) {
  AiFeatures::Data data;
  data.workspace = workspace;
  data.device = DeviceFeatures(QSet<QString>(allowed.begin(), allowed.end()));
  return AiFeatures(std::move(data));
}

// Lets queued work (consent answers, timers) run for a while.
void spin(std::chrono::milliseconds time) {
  // The quit timer fires inside this nested loop, so other timers and queued calls that fall due
  // within the time are handled before it returns.
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

// Records each run; fails when asked to.
class FakeRunner final : public DeviceRunner {
 public:
  // These are static because the factory hands the runner over to the controller and the test
  // keeps no pointer to it. They outlive the runner, so a test must reset them before use.
  static inline int made = 0;
  static inline QStringList runs;
  static inline bool fail = false;

  QCoro::Task<DeviceToolResult> run(QString tool, Json input, DeviceOutputCallback onOutput,
                                    std::optional<QString> workspacePath) override {
    // The run is recorded before the failure check, so failed runs are listed too. Command ls in
    // /tmp/w gives "run_command|ls|/tmp/w"; with no command and no folder the entry is
    // "run_command||-".
    runs.append(tool + u'|' + asString(field(input, "command")) + u'|' + workspacePath.value_or(QStringLiteral("-")));
    // Thrown inside a coroutine, the exception is kept in the task and comes out where the task is
    // awaited, not where run is called.
    if (fail) throw std::runtime_error("panne");
    // A caller may pass an empty callback, as the second execute call below does, and calling an
    // empty std::function would throw.
    if (onOutput) onOutput(QStringLiteral("sortie"));
    co_return DeviceToolResult::ofOutput(QStringLiteral("sortie"), 0);
  }
};

// The text of the failure a task ends with, or nothing.
QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<DeviceToolResult> task) {
  try {
    // Awaiting rethrows what the task ended with. The result itself is dropped, since only the
    // failure text matters here.
    co_await task;
  } catch (const std::exception& e) {
    co_return QString::fromUtf8(e.what());
  }
  co_return std::nullopt;
}

}  // namespace

// QTest calls every private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row with a new controller each time.
class TestDeviceController : public QObject {
  Q_OBJECT

 private slots:
  void loadsEnabledKeys_data() {
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QStringList>("enabledKeys");
    QTest::newRow("absent") << std::optional<QString>() << QStringList();
    // The stored order differs from the expected one on purpose: the test collects keys in the
    // order of kDeviceCapabilities, so files_plus comes first whatever the array says.
    QTest::newRow("array") << std::optional<QString>(R"(["device_actions","files_plus"])")
                           << QStringList{"files_plus", "device_actions"};
    QTest::newRow("object instead of array") << std::optional<QString>(R"({"files_plus":true})") << QStringList();
    // The closing bracket is missing, and one readable key before the error is not enough: a text
    // that does not parse enables nothing.
    QTest::newRow("malformed") << std::optional<QString>(R"(["files_plus")") << QStringList();
    // The 7 is read as the text "7", which names no capability, and it must not stop "screen"
    // after it from loading.
    QTest::newRow("non-text element by its text form") << std::optional<QString>(R"([7, "screen"])")
                                                       << QStringList{"screen"};
    // The brackets balance, so this is well-formed JSON, only far too deep. Loading must neither
    // crash nor keep the "screen" that stands before the nested part.
    QTest::newRow("nested 100,000 deep")
        << std::optional<QString>(R"(["screen",)" + QString(100'000, u'[') + QString(100'000, u']') + u']')
        << QStringList();
  }
  void loadsEnabledKeys() {
    QFETCH(std::optional<QString>, stored);
    QFETCH(QStringList, enabledKeys);
    MemoryPreferences prefs;
    // In the absent row the key is left unset, which is not the same as storing an empty text.
    if (stored) prefs.setString(kEnabledKey, *stored);
    DeviceController device(prefs);
    QStringList actual;
    for (DeviceCapability c : kDeviceCapabilities) {
      if (device.isEnabled(c)) actual.append(deviceCapabilityKey(c));
    }
    QCOMPARE(actual, enabledKeys);
  }

  void unknownKeysAreWrittenBackUnchanged() {
    MemoryPreferences prefs;
    // Neither element names a known capability. Both must survive a save, or switching one
    // capability would erase entries the controller does not understand.
    prefs.setString(kEnabledKey, R"(["later_capability",7])");
    DeviceController device(prefs);
    device.setEnabled(DeviceCapability::filesPlus, true);
    device.setEnabled(DeviceCapability::deviceActions, true);
    // Unknown entries keep their place at the front and the enabled capabilities follow. The
    // number 7 is written back in its text form "7".
    QCOMPARE(*prefs.getString(kEnabledKey), QStringLiteral(R"(["later_capability","7","files_plus","device_actions"])"));
    device.setEnabled(DeviceCapability::filesPlus, false);
    // Disabling takes out its own key alone; the unknown entries and the other capability stay.
    QCOMPARE(*prefs.getString(kEnabledKey), QStringLiteral(R"(["later_capability","7","device_actions"])"));
  }

  void enablingTwiceWritesAndNotifiesOnce() {
    MemoryPreferences prefs;
    DeviceController device(prefs);
    QSignalSpy changed(&device, &DeviceController::changed);
    device.setEnabled(DeviceCapability::deviceActions, true);
    device.setEnabled(DeviceCapability::deviceActions, true);
    // This capability was never enabled, so switching it off is no change either. Of the three
    // calls only the first may write and notify.
    device.setEnabled(DeviceCapability::screen, false);
    QCOMPARE(prefs.writeCount(kEnabledKey), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(*prefs.getString(kEnabledKey), QStringLiteral(R"(["device_actions"])"));
  }

  void headerValue_data() {
    // The platform travels as an int and is cast back in the test, so the enum itself needs no
    // meta type.
    QTest::addColumn<int>("platform");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("workspace");
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QString>("header");
    const QStringList all{"files_plus", "device_info", "device_actions", "screen"};
    const int desktop = int(PlatformKind::desktop);
    // The header lists keys in a fixed order, not in the order given here: device_actions is named
    // first in the row but files_plus leads the result.
    QTest::newRow("files and actions") << desktop << QStringList{"device_actions", "files_plus"} << true << true
                                       << all << false << "files_plus, device_actions";
    QTest::newRow("guest") << desktop << all << true << true << all << true << "";
    QTest::newRow("features not loaded") << desktop << all << false << true << all << false << "";
    // files_plus needs the workspace switch as well as the person's and the service's consent;
    // device_actions does not depend on it. device_info and screen are enabled and allowed here
    // too, yet appear in no expected header.
    QTest::newRow("workspace switch off refuses files")
        << desktop << all << true << false << all << false << "device_actions";
    QTest::newRow("service allows only actions")
        << desktop << all << true << true << QStringList{"device_actions"} << false << "device_actions";
    QTest::newRow("person enabled nothing") << desktop << QStringList() << true << true << all << false << "";
    // Each capability must also have tools that run on the platform. With the same switches as the
    // web row below, mobile loses files_plus and keeps device_actions.
    QTest::newRow("mobile runs no files tools")
        << int(PlatformKind::mobile) << all << true << true << all << false << "device_actions";
    QTest::newRow("web runs files tools")
        << int(PlatformKind::web) << all << true << true << all << false << "files_plus, device_actions";
  }
  void headerValue() {
    QFETCH(int, platform);
    QFETCH(QStringList, enabled);
    QFETCH(bool, loaded);
    QFETCH(bool, workspace);
    QFETCH(QStringList, allowed);
    QFETCH(bool, guest);
    QFETCH(QString, header);
    MemoryPreferences prefs;
    DeviceController device(prefs, PlatformKind(platform));
    for (DeviceCapability c : kDeviceCapabilities) device.setEnabled(c, enabled.contains(deviceCapabilityKey(c)));
    // An empty optional stands for features that have not arrived yet, and in that state nothing
    // may be announced.
    device.setFeatures(loaded ? std::optional(features(workspace, allowed)) : std::nullopt, guest);
    QCOMPARE(device.headerValue(), header);
    // The source is a callable that works out the value when called, so it must agree with the
    // direct getter.
    QCOMPARE(device.headerSource()(), header);
  }

  void headerSourceOutlivesController() {
    MemoryPreferences prefs;
    // The controller is on the heap so that the test can destroy it while the source is still
    // held. The preferences are declared first and outlive it.
    auto* device = new DeviceController(prefs);
    device->setEnabled(DeviceCapability::deviceActions, true);
    device->setFeatures(features(true, {"device_actions"}), false);
    const auto source = device->headerSource();
    QCOMPARE(source(), QStringLiteral("device_actions"));
    delete device;
    // The source must notice that its controller is gone and give an empty text instead of reading
    // freed memory.
    QCOMPARE(source(), QString());
  }

  void setFeaturesNotifiesOnlyOnChange() {
    MemoryPreferences prefs;
    DeviceController device(prefs);
    QSignalSpy changed(&device, &DeviceController::changed);
    // No features and no guest is already the starting state, so this call is not a change.
    device.setFeatures(std::nullopt, false);
    QCOMPARE(changed.count(), 0);
    device.setFeatures(features(true, {"files_plus"}), false);
    // The two feature values are built separately, so the check has to compare contents and not
    // identity.
    device.setFeatures(features(true, {"files_plus"}), false);
    QCOMPARE(changed.count(), 1);
    // The guest flag alone counts as a change, since it decides whether a header is sent at all.
    device.setFeatures(features(true, {"files_plus"}), true);
    QCOMPARE(changed.count(), 2);
  }

  void planFor_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("implemented");
    QTest::addColumn<bool>("rememberable");
    // Rememberable does not follow from the other two flags: this tool is neither announced nor
    // implemented, yet its consent could be remembered.
    QTest::newRow("read_contacts is implemented nowhere") << "read_contacts" << false << false << true;
    QTest::newRow("run_command") << "run_command" << true << true << false;
    QTest::newRow("write_file") << "write_file" << true << true << false;
    QTest::newRow("send_prepared_message") << "send_prepared_message" << true << true << false;
    QTest::newRow("see_screen") << "see_screen" << false << false << false;
    // A tool outside the device set gets a plan with all flags false, the same plan as see_screen.
    // Only isDeviceTool, checked at the end of the test, tells the two apart.
    QTest::newRow("a folder tool") << "read_file" << false << false << false;
  }
  void planFor() {
    QFETCH(QString, tool);
    QFETCH(bool, announced);
    QFETCH(bool, implemented);
    QFETCH(bool, rememberable);
    MemoryPreferences prefs;
    DeviceController device(prefs);
    // Every switch is on, so a false flag in the table comes from the tool itself and not from a
    // missing permission.
    for (DeviceCapability c : kDeviceCapabilities) device.setEnabled(c, true);
    device.setFeatures(features(true, {"files_plus", "device_info", "device_actions", "screen"}), false);
    QCOMPARE(device.planFor(tool), (DeviceToolPlan{announced, implemented, rememberable}));
    QCOMPARE(DeviceToolName::isDeviceTool(tool), tool != QLatin1String("read_file"));
  }

  void answers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("remember");
    QTest::newRow("allow") << "allow" << int(DeviceConsentResult::allowed) << false;
    QTest::newRow("allow and remember") << "allow+remember" << int(DeviceConsentResult::allowed) << true;
    QTest::newRow("deny") << "deny" << int(DeviceConsentResult::denied) << false;
    // Cancelling and ending the session both give expired, not denied, so a caller can tell a
    // refusal by the person from a question that lost its purpose.
    QTest::newRow("cancel") << "cancel" << int(DeviceConsentResult::expired) << false;
    QTest::newRow("end of session") << "end" << int(DeviceConsentResult::expired) << false;
  }
  void answers() {
    QFETCH(QString, answer);
    QFETCH(int, result);
    QFETCH(bool, remember);
    MemoryPreferences prefs;
    DeviceController device(prefs);
    QSignalSpy changed(&device, &DeviceController::changed);
    auto consent = device.awaitConsent(QStringLiteral("t1"));
    // The request is registered and announced as soon as awaitConsent is called, before anyone
    // awaits the task. That is why the answers below can come first.
    QCOMPARE(changed.count(), 1);
    // The prefix matches both allow rows; the remember column tells them apart and must come back
    // in the consent.
    if (answer.startsWith(QLatin1String("allow"))) device.allow(QStringLiteral("t1"), remember);
    if (answer == QLatin1String("deny")) device.deny(QStringLiteral("t1"));
    if (answer == QLatin1String("cancel")) device.cancelPending();
    if (answer == QLatin1String("end")) device.endSession();
    QCOMPARE(QCoro::waitFor(consent), (DeviceConsent{DeviceConsentResult(result), remember}));
    // One notification for the question and one for its end, whichever way it ends.
    QCOMPARE(changed.count(), 2);
  }

  void unansweredConsentExpiresAndLaterAllowIsIgnored() {
    MemoryPreferences prefs;
    DeviceController device(prefs);
    // The limit has to be set before the request it is meant for. Waiting on the task then runs
    // the event loop, which lets the timer fire.
    device.setConsentLimit(30ms);
    QSignalSpy changed(&device, &DeviceController::changed);
    auto consent = device.awaitConsent(QStringLiteral("t1"));
    QCOMPARE(QCoro::waitFor(consent), (DeviceConsent{DeviceConsentResult::expired, false}));
    QCOMPARE(changed.count(), 2);  // asked, expired
    // The entry is gone: a late allow changes nothing but notifies, and a new
    // request under the id waits afresh.
    device.allow(QStringLiteral("t1"), true);
    QCOMPARE(changed.count(), 3);
    // The limit is raised so that the new request cannot run out before it is denied.
    device.setConsentLimit(5s);
    auto again = device.awaitConsent(QStringLiteral("t1"));
    device.deny(QStringLiteral("t1"));
    QCOMPARE(QCoro::waitFor(again), (DeviceConsent{DeviceConsentResult::denied, false}));
  }

  void twoPendingCancelledTogetherNotifyOnce() {
    MemoryPreferences prefs;
    DeviceController device(prefs);
    auto first = device.awaitConsent(QStringLiteral("a"));
    auto second = device.awaitConsent(QStringLiteral("b"));
    // The spy starts after both requests, so it counts the cancellation alone: one notification
    // for the whole batch, not one per request.
    QSignalSpy changed(&device, &DeviceController::changed);
    device.cancelPending();
    QCOMPARE(changed.count(), 1);
    const DeviceConsent expired{DeviceConsentResult::expired, false};
    QCOMPARE(QCoro::waitFor(first), expired);
    QCOMPARE(QCoro::waitFor(second), expired);
  }

  void firstAnswerWins() {
    MemoryPreferences prefs;
    DeviceController device(prefs);
    auto consent = device.awaitConsent(QStringLiteral("t1"));
    // All three answers arrive before the task is awaited. The first one settles it, and neither
    // the later allow nor the cancellation may overwrite the result.
    device.deny(QStringLiteral("t1"));
    device.allow(QStringLiteral("t1"), true);
    device.cancelPending();
    QCOMPARE(QCoro::waitFor(consent), (DeviceConsent{DeviceConsentResult::denied, false}));
  }

  // A second request under a pending id used to leave the first waiting
  // forever, and the first one's time limit then removed the second's entry.
  void reusedCallIdExpiresTheReplacedRequest() {
    MemoryPreferences prefs;
    DeviceController device(prefs);
    // Each request keeps the limit in force when it was made: 40 ms for the first, 5 s for the
    // second.
    device.setConsentLimit(40ms);
    auto replaced = device.awaitConsent(QStringLiteral("t1"));
    device.setConsentLimit(5s);
    auto current = device.awaitConsent(QStringLiteral("t1"));
    QCOMPARE(QCoro::waitFor(replaced), (DeviceConsent{DeviceConsentResult::expired, false}));
    // 120 ms is three times the first limit, so a timer still tied to the id would have fired by
    // now and removed the second request. The allow below would then find nothing to answer.
    spin(120ms);  // past the replaced request's limit
    device.allow(QStringLiteral("t1"), false);
    QCOMPARE(QCoro::waitFor(current), (DeviceConsent{DeviceConsentResult::allowed, false}));
  }

  void pendingConsentEndsWhenControllerGoes() {
    MemoryPreferences prefs;
    auto* device = new DeviceController(prefs);
    auto consent = device->awaitConsent(QStringLiteral("t1"));
    // Destroying the controller must settle open requests as expired, otherwise the wait below
    // would never return.
    delete device;
    QCOMPARE(QCoro::waitFor(consent), (DeviceConsent{DeviceConsentResult::expired, false}));
  }

  void rememberKeepsOnlyDeviceInformationTools() {
    MemoryPreferences prefs;
    DeviceController device(prefs);
    QSignalSpy changed(&device, &DeviceController::changed);
    device.remember(QStringLiteral("run_command"));
    device.remember(QStringLiteral("list_photos"));
    QVERIFY(!device.isRemembered(QStringLiteral("run_command")));
    QVERIFY(device.isRemembered(QStringLiteral("list_photos")));
    // Remembering is silent, both for the refused tool and for the accepted one.
    QCOMPARE(changed.count(), 0);
    // Remembered consents last for one session only.
    device.endSession();
    QVERIFY(!device.isRemembered(QStringLiteral("list_photos")));
  }

  void executeMakesOneRunnerAndLetsFailuresThrough() {
    // The factory is a global function object shared by the whole program, so it is saved here and
    // put back at the end.
    const DeviceRunnerFactory previous = createDeviceRunner;
    FakeRunner::made = 0;
    FakeRunner::runs.clear();
    FakeRunner::fail = false;
    // The replacement must be in place before the controller creates its runner. The counter shows
    // how often it was asked for one.
    createDeviceRunner = [] {
      ++FakeRunner::made;
      return std::unique_ptr<DeviceRunner>(new FakeRunner);
    };
    MemoryPreferences prefs;
    DeviceController device(prefs);
    QStringList outputs;
    // The callback captures outputs by reference, which holds because waitFor returns only after
    // the task has finished.
    const auto result = QCoro::waitFor(device.execute(QStringLiteral("run_command"), Json{{"command", "ls"}},
                                                      [&](const QString& o) { outputs.append(o); },
                                                      QStringLiteral("/tmp/w")));
    QCOMPARE(result, DeviceToolResult::ofOutput(QStringLiteral("sortie"), 0));
    QCOMPARE(outputs, QStringList{"sortie"});
    FakeRunner::fail = true;
    // The second run passes no command, no callback and no folder. The failure must reach the
    // caller with its own text, not be turned into a result.
    const auto failure =
        QCoro::waitFor(failureOf(device.execute(QStringLiteral("run_command"), Json::object(), {}, std::nullopt)));
    QCOMPARE(failure, std::optional<QString>(QStringLiteral("panne")));
    // Two runs, one of them failed, still share a single runner.
    QCOMPARE(FakeRunner::made, 1);
    QCOMPARE(FakeRunner::runs, (QStringList{"run_command|ls|/tmp/w", "run_command||-"}));
    createDeviceRunner = previous;
  }

  void disposeStopsNotifications() {
    MemoryPreferences prefs;
    DeviceController device(prefs);
    QSignalSpy changed(&device, &DeviceController::changed);
    device.dispose();
    // After dispose the state still changes, as the last check shows; only the signal is silenced.
    device.setEnabled(DeviceCapability::deviceActions, true);
    device.cancelPending();
    QCOMPARE(changed.count(), 0);
    QVERIFY(device.isEnabled(DeviceCapability::deviceActions));
  }
};

// Provides the application object and event loop that timers and waitFor need. The moc include
// must follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDeviceController)
#include "tst_device_controller.moc"
