// The host program's start-up over a recording platform: the order of the
// steps, the single instance and its hand-over, the first geometry, the
// engine's arguments, the link scheme's values and the title bar.

#include <QTest>

#include "host_platform.h"
#include "host_text.h"
#include "initial_geometry.h"

using namespace tavro::host;

namespace {

// A test sets the answers first, calls runHost, then reads steps. The queries for the window, its
// state, the debugger, the work area and the DPI add no step, so the expected lists hold the
// actions and the two steps that can fail early: the mutex and the console attach.
class RecordingPlatform : public HostPlatform {
 public:
  MutexResult mutex = MutexResult::created;
  int windowAtLook = -1;  // the look (from 0) that first finds the window; -1 never
  bool visible = true;
  bool minimized = false;
  // On by default, so with a default platform the console step depends on debugger alone.
  bool attachFails = true;
  bool debugger = false;
  bool createFails = false;
  std::optional<PixelRect> area;
  int dpi = 96;
  int looks = 0;
  // Waits are added up and not slept, so the case of twenty looks costs no real time.
  int sleptMs = 0;
  std::vector<std::string> steps;
  WindowGeometry created;

  // The comma operator records the step first, then yields the answer the test chose.
  MutexResult createInstanceMutex() override { return note("mutex"), mutex; }
  void closeInstanceMutex() override { note("closeMutex"); }
  WindowRef findMainWindow() override {
    // The look's number is taken before the counter moves. With windowAtLook 4, looks 0 to 3
    // return 0, look 4 returns 42, and looks then stands at 5.
    const int look = looks++;
    return windowAtLook >= 0 && look >= windowAtLook ? 42 : 0;
  }
  void sleepMs(int ms) override { sleptMs += ms; }
  void sendAppLink(WindowRef) override { note("sendAppLink"); }
  bool isWindowVisible(WindowRef) override { return visible; }
  bool isWindowMinimized(WindowRef) override { return minimized; }
  void restoreWindow(WindowRef) override { note("restore"); }
  void bringToForeground(WindowRef) override { note("foreground"); }
  void registerLinkScheme() override { note("scheme"); }
  bool attachParentConsole() override { return note("attach"), !attachFails; }
  bool isDebuggerPresent() override { return debugger; }
  void openConsole() override { note("console"); }
  void initializeCom() override { note("com"); }
  void uninitializeCom() override { note("uncom"); }
  // One fixed argument, which reappears in the create step and so shows that the engine's
  // arguments reach the window.
  std::vector<std::string> engineArguments() override { return {"tavro://c/1"}; }
  std::optional<PixelRect> primaryWorkArea() override { return area; }
  int dpiForRect(const PixelRect&) override { return dpi; }
  bool createMainWindow(const std::string& title, const WindowGeometry& geometry,
                        const std::vector<std::string>& arguments) override {
    // at(0) throws on an empty list, so the arguments have to arrive with at least one entry.
    note("create:" + title + ":" + arguments.at(0));
    // Kept even when creation is set to fail, since the verdict comes after it.
    created = geometry;
    return !createFails;
  }
  void setQuitOnClose() override { note("quitOnClose"); }
  void runMessageLoop() override { note("loop"); }
  void destroyMainWindow() override { note("destroy"); }

 private:
  void note(std::string step) { steps.push_back(std::move(step)); }
};

using Steps = std::vector<std::string>;

}  // namespace

// The data tables carry these types in QVariant, which needs them declared as meta-types. The
// macro specialises a template of the global namespace, so it has to stand outside the anonymous
// one.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(WindowGeometry)
Q_DECLARE_METATYPE(PixelRect)

class TestHostStartup : public QObject {
  Q_OBJECT

 private slots:
  // A debugger without a parent console is the combination that opens a console. The list also
  // pins the nesting: COM is up before the window is created and goes down after the loop, and the
  // mutex is held until the loop has ended.
  void firstInstanceRunsEveryStepInOrder() {
    RecordingPlatform platform;
    platform.debugger = true;
    QCOMPARE(runHost(platform), 0);
    const Steps expected{"mutex", "scheme", "attach", "console", "com", "create:Tavro:tavro://c/1", "quitOnClose",
                         "loop", "uncom", "closeMutex", "destroy"};
    QCOMPARE(platform.steps, expected);
  }

  // Each half lacks one of the two conditions: first the debugger is absent, then the parent
  // console could be attached.
  void noConsoleWithoutDebuggerOrWithParentConsole() {
    RecordingPlatform platform;
    QCOMPARE(runHost(platform), 0);
    QVERIFY(std::find(platform.steps.begin(), platform.steps.end(), "console") == platform.steps.end());
    RecordingPlatform attached;
    attached.attachFails = false;
    attached.debugger = true;
    runHost(attached);
    QVERIFY(std::find(attached.steps.begin(), attached.steps.end(), "console") == attached.steps.end());
  }

  // A failed mutex must not be taken for a second instance, or the program would look for a window
  // that may not exist. The scheme step right after the mutex shows that the normal start went on.
  void failedMutexRunsAsFirstInstance() {
    RecordingPlatform platform;
    platform.mutex = MutexResult::failed;
    QCOMPARE(runHost(platform), 0);
    QCOMPARE(platform.steps.at(1), std::string("scheme"));
  }

  // Compared with a full run, quitOnClose, loop and uncom are missing, while the mutex is still
  // closed and the window still destroyed.
  void failedWindowExitsOneWithoutUninitialisingCom() {
    RecordingPlatform platform;
    platform.createFails = true;
    QCOMPARE(runHost(platform), 1);
    const Steps expected{"mutex", "scheme", "attach", "com", "create:Tavro:tavro://c/1", "closeMutex", "destroy"};
    QCOMPARE(platform.steps, expected);
  }

  // Each look that finds nothing is followed by 100 ms of waiting. Found at the fifth look means
  // four misses and 400 ms; giving up means twenty misses and 2000 ms, so the last miss waits as
  // well.
  void secondStart_data() {
    QTest::addColumn<int>("windowAtLook");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("looks");
    QTest::addColumn<int>("sleptMs");
    QTest::newRow("found at once, minimised") << 0 << true << true
                                              << Steps{"mutex", "sendAppLink", "restore", "foreground", "closeMutex"}
                                              << 1 << 0;
    QTest::newRow("found at the fifth look") << 4 << true << false
                                             << Steps{"mutex", "sendAppLink", "foreground", "closeMutex"} << 5 << 400;
    // The window is minimised too, yet no restore is expected: a hidden window is left as it is.
    QTest::newRow("hidden window gets the link only") << 0 << false << true
                                                      << Steps{"mutex", "sendAppLink", "closeMutex"} << 1 << 0;
    QTest::newRow("found at the last look") << 19 << true << false
                                            << Steps{"mutex", "sendAppLink", "foreground", "closeMutex"} << 20 << 1900;
    QTest::newRow("no window after 20 looks") << -1 << true << false << Steps{"mutex", "closeMutex"} << 20 << 2000;
  }
  // The exit code is 0 in every row, even when no window turned up to take the link.
  void secondStart() {
    QFETCH(int, windowAtLook);
    QFETCH(bool, visible);
    QFETCH(bool, minimized);
    RecordingPlatform platform;
    platform.mutex = MutexResult::alreadyExists;
    platform.windowAtLook = windowAtLook;
    platform.visible = visible;
    platform.minimized = minimized;
    QCOMPARE(runHost(platform), 0);
    QTEST(platform.steps, "steps");
    QTEST(platform.looks, "looks");
    QTEST(platform.sleptMs, "sleptMs");
  }

  // Pixels become logical units by 96 / dpi, and the window is centred in the result. At 1920x1080
  // that gives (1920 - 1200) / 2 = 360 and (1080 - 800) / 2 = 140.
  void geometry_data() {
    QTest::addColumn<PixelRect>("area");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<WindowGeometry>("expected");
    QTest::newRow("1920x1080 at 100 %") << PixelRect{0, 0, 1920, 1080} << 96 << WindowGeometry{360, 140, 1200, 800};
    QTest::newRow("with a work-area offset")
        << PixelRect{100, 40, 2020, 1120} << 96 << WindowGeometry{460, 180, 1200, 800};
    // Too small for 1200x800, so the window takes nine tenths of each side: 1152 of 1280 and 648
    // of 720. The rest is halved into margins of 64 and 36.
    QTest::newRow("1280x720 at 100 %") << PixelRect{0, 0, 1280, 720} << 96 << WindowGeometry{64, 36, 1152, 648};
    // 1706.67 x 933.33 logical: centred at (253.33, 66.67).
    QTest::newRow("2560x1400 pixels at 150 %")
        << PixelRect{0, 0, 2560, 1400} << 144 << WindowGeometry{253, 66, 1200, 800};
    QTest::newRow("zero DPI keeps the defaults") << PixelRect{0, 0, 1920, 1080} << 0 << WindowGeometry{};
    QTest::newRow("empty work area keeps the defaults") << PixelRect{0, 0, 0, 0} << 96 << WindowGeometry{};
    QTest::newRow("work area left of the primary monitor")
        << PixelRect{-1920, 0, 0, 1080} << 96 << WindowGeometry{-1560, 140, 1200, 800};
    // 1706.67 x 933.33 logical from (-1706.67, -133.33): truncated toward zero.
    QTest::newRow("above and left at 150 %")
        << PixelRect{-2560, -200, 0, 1200} << 144 << WindowGeometry{-1453, -66, 1200, 800};
    // At 48 DPI the scale doubles: 2000000000 pixels become 4000000000 logical units, above the
    // int maximum of 2147483647.
    QTest::newRow("an origin beyond int at a low DPI keeps the defaults")
        << PixelRect{2000000000, 0, 2000001920, 1080} << 48 << WindowGeometry{};
  }
  void geometry() {
    QFETCH(PixelRect, area);
    QFETCH(int, dpi);
    QFETCH(WindowGeometry, expected);
    const WindowGeometry got = computeInitialGeometry(&area, dpi);
    QCOMPARE(std::vector<int>({got.x, got.y, got.width, got.height}),
             std::vector<int>({expected.x, expected.y, expected.width, expected.height}));
  }

  // The second half shows that start-up hands the platform's work area and DPI to the calculation
  // and its result to the window.
  void geometryWithoutWorkAreaAndThroughStartUp() {
    QCOMPARE(computeInitialGeometry(nullptr, 96), WindowGeometry{});
    RecordingPlatform platform;
    platform.area = PixelRect{0, 0, 1920, 1080};
    runHost(platform);
    QCOMPARE(platform.created, (WindowGeometry{360, 140, 1200, 800}));
  }

  // The first entry, the program's path, is dropped. The others keep their places: a text with an
  // unpaired surrogate becomes an empty string and is not removed, so six entries give five. A
  // proper pair such as D83D DE00 becomes the four bytes F0 9F 98 80.
  void arguments() {
    QCOMPARE(argsToUtf8(std::nullopt), std::vector<std::string>{});
    QCOMPARE(argsToUtf8(std::vector<std::u16string>{u"tavro.exe"}), std::vector<std::string>{});
    const std::vector<std::u16string> line{u"C:\\T\\tavro.exe", u"tavro://c/\u00e9", u"a\xD83D\xDE00", u"bad\xD800",
                                           u"\xDC00x", u""};
    const std::vector<std::string> expected{"tavro://c/\xC3\xA9", "a\xF0\x9F\x98\x80", "", "", ""};
    QCOMPARE(argsToUtf8(line), expected);
  }

  // The path is quoted so that one with spaces stays a single argument, and so is %1, which
  // receives the link. A path of 259 characters gives all four values, one of 260 none.
  void schemeValues() {
    const std::u16string exe = u"C:\\Users\\p\\Tavro\\tavro.exe";
    const std::vector<RegistryValue> values = schemeRegistrationValues(false, exe);
    const std::vector<RegistryValue> expected{
        {u"Software\\Classes\\tavro", u"", u"URL:Tavro"},
        {u"Software\\Classes\\tavro", u"URL Protocol", u""},
        {u"Software\\Classes\\tavro\\DefaultIcon", u"", u"\"C:\\Users\\p\\Tavro\\tavro.exe\",0"},
        {u"Software\\Classes\\tavro\\shell\\open\\command", u"", u"\"C:\\Users\\p\\Tavro\\tavro.exe\" \"%1\""},
    };
    QVERIFY(values == expected);
    QVERIFY(schemeRegistrationValues(true, exe).empty());
    QVERIFY(schemeRegistrationValues(false, u"").empty());
    QVERIFY(schemeRegistrationValues(false, std::u16string(260, u'a')).empty());
    QCOMPARE(schemeRegistrationValues(false, std::u16string(259, u'a')).size(), std::size_t(4));
  }

  // Zero means dark and the other numbers tried, 1 and 7, mean light. Without a value there is no
  // answer, which is not the same as light.
  void titleBar() {
    QCOMPARE(titleBarDark(0u), std::optional<bool>(true));
    QCOMPARE(titleBarDark(1u), std::optional<bool>(false));
    QCOMPARE(titleBarDark(7u), std::optional<bool>(false));
    QCOMPARE(titleBarDark(std::nullopt), std::optional<bool>());
  }
};

QTEST_GUILESS_MAIN(TestHostStartup)
#include "tst_host_startup.moc"
