// The real chat screen (ChatScreen over a ChatController, its message list,
// views and model) against the local fake service, run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_chat_frames [stream|scroll|language]
// Frames are paced at 60 Hz by this program (basic render loop, so polish,
// sync and drawing are all on this thread); a frame's figure is this thread's
// processor time from the start of one frame period to the next (what the
// machine's other load does not stretch), everything the main thread did in
// it: events, the model, bindings, layout and drawing.
//   stream    a 2,000-line reply streamed in 20-character deltas every 5 ms,
//             against the same screen idle (idle periods before, between
//             halves, and after, so a busy machine slows both alike)
//   scroll    a 1,000-message conversation scrolled top to bottom in steps of
//             120 px, one per frame, against idle frames in between
//   language  20 messages shown, the language switched en→ar→de→fr→en
//             several rounds: processor time and wall time from the switch to
//             the end of the next frame
// Each prints p50, p90, p99 and the longest, and the load average.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <time.h>

#include "api/api_client.h"
#include "api/session_credentials.h"
#include "bench_markdown_sample.h"
#include "chat/chat_controller.h"
#include "chat/conversation_opener.h"
#include "chat/message_list_model.h"
#include "chat/reply_session_controller.h"
#include "chat/composer_state.h"
#include "demo/content_store.h"
#include "fake_service.h"
#include "l10n/l10n.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "services/preferences.h"
#include "services/tavro_app.h"
#include "main/tavro_main.h"
#include "theme/theme_controller.h"
#include "util/motion_preference.h"

namespace {

using tavro::Json;

struct Token final : tavro::SessionCredentials {
  std::optional<QString> bearerToken() const override { return QStringLiteral("bench"); }
  bool humanCheckRequired() const override { return false; }
  void setHumanCheckRequired(bool) override {}
  void handleUnauthorized() override {}
};

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double loadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void printSpread(const char* name, std::vector<double> v) {
  if (v.empty()) {
    std::printf("%-34s (none)\n", name);
    return;
  }
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(double(v.size()) * q))]; };
  std::printf("%-34s n %5zu  p50 %7.2f  p90 %7.2f  p99 %7.2f  longest %7.2f ms\n", name, v.size(), at(0.5), at(0.9),
              at(0.99), v.back());
}

// One answer of a conversation: a few Markdown blocks, different per message.
QString replyText(int i) {
  return QStringLiteral(
             "## Answer %1\n\n"
             "The first part explains **why** the change matters, with *some emphasis*, a bit of `inline code` "
             "and a [reference link](https://example.com/docs/%1).\n\n"
             "- a first point about the plan\n- a second point with a detail\n\n"
             "```python\ndef step_%1(values):\n    return [v * 2 for v in values if v > %1]\n```\n\n"
             "A closing paragraph of the answer number %1.")
      .arg(i);
}

Json conversation(int count) {
  Json history = Json::array();
  for (int i = 0; i < count; ++i) {
    const bool user = i % 2 == 0;
    history.push_back({{"id", "m_" + std::to_string(i)},
                       {"role", user ? "user" : "assistant"},
                       {"content", user ? "Question " + std::to_string(i) + ": how do I change this part?"
                                        : replyText(i).toStdString()},
                       {"status", "complete"}});
  }
  return history;
}

struct Bench {
  tavro::MemoryPreferences prefs;
  tavro::L10n l10n{QStringLiteral("en")};
  tavro::LocaleController locale{prefs, [] { return QStringList{QStringLiteral("en-GB")}; }};
  tavro::AppearanceController appearance{prefs, tavro::ThemeController::instance()};
  tavro::TavroApp tavroApp{locale, *tavro::ThemeController::instance(), l10n};

  tavro::fake::FakeService svc;
  Token token;
  std::unique_ptr<tavro::ApiClient> api;
  std::unique_ptr<tavro::ChatController> chat;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* list = nullptr;
  /// Wall time from the start of the last period to its frame on screen.
  double lastSwapMs = 0;

  Bench() {
    tavro::MotionPreference::instance()->setOverride(false);
    svc.installService();
    svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 0;
    svc.on("GET", "/api/usage", tavro::fake::Response::json(Json::object()));
    svc.on("GET", "/api/ai/features", tavro::fake::Response::json(Json::object()));
    svc.on("GET", "/api/conversations", tavro::fake::Response::json({{"data", Json::array()}}));
    svc.on("GET", "/api/conversations/c_1000",
           tavro::fake::Response::json({{"conversation", {{"id", "c_1000"}, {"title", "Long"}}},
                                        {"messages", conversation(1000)}}));
    svc.on("GET", "/api/conversations/c_20",
           tavro::fake::Response::json({{"conversation", {{"id", "c_20"}, {"title", "Twenty"}}},
                                        {"messages", conversation(20)}}));
    // The reply: 20 characters every 5 ms.
    const QString text = tavro::bench::longReply();
    std::vector<tavro::fake::SseEvent> events{{"start", R"({"assistant_message_id":"m_reply"})", 0}};
    for (qsizetype at = 0; at < text.size(); at += 20)
      events.push_back({"delta", Json{{"text", text.mid(at, 20).toStdString()}}.dump(), 5});
    events.push_back({"done", R"({"duration_ms":1000})", 0});
    svc.on("POST", "/api/conversations/([^/]+)/messages", tavro::fake::Response::events(events));
    (void)svc.start();
    const QString base = QString::fromStdString(svc.baseUrlString());
    api = std::make_unique<tavro::ApiClient>([base] { return base; }, [] { return QStringList(); },
                                             [] { return QStringLiteral("en"); },
                                             [](QString) -> QCoro::Task<> { co_return; });
    api->setCredentials(&token);
    chat = std::make_unique<tavro::ChatController>(*api, nullptr, false, prefs);

    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tavro\nThemedWindow {\n  visible: true\n  width: 1280\n  height: 800\n"
                      "  property alias screen: screen\n  ChatScreen { id: screen; anchors.fill: parent }\n}\n",
                      QUrl(QStringLiteral("qrc:/bench/ChatFrames.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) qFatal("%s", qPrintable(component.errorString()));
    // As the program's engine has it: views in the list's cache are made
    // a slice at a time between frames.
    engine.setIncubationController(window->incubationController());
    window->property("screen").value<QQuickItem*>()->setProperty("chat", QVariant::fromValue(chat.get()));
  }
  ~Bench() {
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    chat->dispose();
    api->setCredentials(nullptr);
  }

  QQuickItem* messageList() const {
    for (QQuickItem* item : window->findChildren<QQuickItem*>())
      if (item->objectName().startsWith(QLatin1String("fil-")) && item->inherits("QQuickListView")) return item;
    return nullptr;
  }

  // Renders one frame and waits until it is on screen.
  void frame() {
    bool swapped = false;
    const auto c = QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window->update();
    while (!swapped) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
  }

  // One 60 Hz frame period: `change`, the frame, then the events that come
  // until the period ends. This thread's processor time over the period.
  double period(const std::function<void()>& change = {}) {
    QElapsedTimer wall;
    wall.start();
    const double cpu = threadCpuMs();
    if (change) change();
    frame();
    lastSwapMs = double(wall.nsecsElapsed()) / 1e6;
    while (wall.nsecsElapsed() < 16'666'667) {
      const qint64 left = (16'666'667 - wall.nsecsElapsed()) / 1'000'000;
      QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(1, left)));
    }
    return threadCpuMs() - cpu;
  }

  void until(const std::function<bool()>& done) {
    while (!done()) period();
  }

  void open(const QString& id, int rows) {
    (void)chat->opener()->openConversation(id);
    until([&] { return chat->messages()->rowCount() == rows; });
    for (int i = 0; i < 30; ++i) period();
    list = messageList();
    if (!list) qFatal("no message list");
  }
};

int stream(Bench& b) {
  for (int i = 0; i < 30; ++i) b.period();
  std::vector<double> idle;
  for (int i = 0; i < 300; ++i) idle.push_back(b.period());
  const double loadBefore = loadAverage();
  b.chat->composer()->setText(QStringLiteral("Write the long plan"));
  (void)b.chat->replies()->send();
  std::vector<double> streaming;
  QElapsedTimer wall;
  wall.start();
  while (b.chat->replies()->replyInProgress()) streaming.push_back(b.period());
  const double seconds = double(wall.elapsed()) / 1e3;
  // The reveal goes on after the stream: its frames count too.
  std::vector<double> after;
  for (int i = 0; i < 120; ++i) after.push_back(b.period());
  for (int i = 0; i < 300; ++i) idle.push_back(b.period());
  const auto& messages = b.chat->openMessages();
  std::printf("stream: %zu frames over %.1f s, reply of %lld characters; load average %.1f → %.1f\n",
              streaming.size(), seconds, qlonglong(messages.isEmpty() ? 0 : messages.last().contentView().size()),
              loadBefore, loadAverage());
  const size_t tenth = streaming.size() / 10;
  printSpread("streaming, main-thread CPU/frame", streaming);
  printSpread("  first tenth", {streaming.begin(), streaming.begin() + qsizetype(tenth)});
  printSpread("  last tenth", {streaming.end() - qsizetype(tenth), streaming.end()});
  printSpread("after the stream (2 s)", after);
  printSpread("reference: idle screen", idle);
  return 0;
}

int scroll(Bench& b) {
  b.open(QStringLiteral("c_1000"), 1000);
  QQuickItem* list = b.list;
  const auto top = [&] { return list->property("originY").toDouble() - list->property("topMargin").toDouble(); };
  const auto bottom = [&] {
    return list->property("originY").toDouble() + list->property("contentHeight").toDouble() +
           list->property("bottomMargin").toDouble() - list->height();
  };
  // As a person's scroll does: the list stops following its end.
  list->setProperty("atEnd", false);
  list->setProperty("contentY", top());
  for (int i = 0; i < 30; ++i) b.period();
  const double loadBefore = loadAverage();
  std::vector<double> steps;
  std::vector<double> idle;
  QElapsedTimer wall;
  wall.start();
  int count = 0;
  // A step, then (every 8th) an idle frame: both sides under the same load.
  for (double y = top(); y < bottom(); y = list->property("contentY").toDouble()) {
    steps.push_back(b.period([&] { list->setProperty("contentY", std::min(bottom(), y + 120)); }));
    if (++count % 8 == 0) idle.push_back(b.period());
    if (count > 100000) break;
  }
  std::printf("scroll: 1,000 messages, %d steps of 120 px over %.1f s; load average %.1f → %.1f\n", count,
              double(wall.elapsed()) / 1e3, loadBefore, loadAverage());
  printSpread("scroll step, main-thread CPU", steps);
  printSpread("reference: idle frame", idle);
  return 0;
}

int language(Bench& b) {
  b.open(QStringLiteral("c_20"), 20);
  const double loadBefore = loadAverage();
  const QStringList order{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("en")};
  std::map<QString, std::vector<double>> cpu;
  std::map<QString, std::vector<double>> wall;
  std::vector<double> idle;
  for (int round = 0; round < 8; ++round) {
    for (const QString& code : order) {
      cpu[code].push_back(b.period([&] { b.locale.select(code); }));
      wall[code].push_back(b.lastSwapMs);
      for (int i = 0; i < 20; ++i) b.period();
      idle.push_back(b.period());
    }
  }
  std::printf("language switch, 20 messages shown, 8 rounds; load average %.1f → %.1f\n", loadBefore, loadAverage());
  for (const QString& code : order) {
    printSpread(qPrintable(QStringLiteral("→%1 main-thread CPU to the frame").arg(code)), cpu[code]);
    printSpread(qPrintable(QStringLiteral("→%1 wall time to the frame").arg(code)), wall[code]);
    // In order: a slow first switch (fonts, caches) shows apart from a steady cost.
    std::printf("  →%s by round, ms:", qPrintable(code));
    for (const double ms : cpu[code]) std::printf(" %.1f", ms);
    std::printf("\n");
  }
  printSpread("reference: idle frame", idle);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QSG_RENDER_LOOP", "basic");
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  tavro::ThemeController::instance()->setAnimationDuration(0);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("stream");
  int rc = 0;
  {
    Bench b;
    rc = mode == QLatin1String("scroll") ? scroll(b) : mode == QLatin1String("language") ? language(b) : stream(b);
    std::fflush(stdout);
  }
  // Views that outlive the window under the application object (a list's
  // views in flight) go while it still has its fonts: its destructor lays
  // their text out once more after the font database is gone.
  const QList<QObject*> left = app.findChildren<QObject*>(Qt::FindDirectChildrenOnly);
  for (QObject* object : left) {
    if (qEnvironmentVariableIsSet("BENCH_LEFT")) std::fprintf(stderr, "left: %s\n", object->metaObject()->className());
    if (qobject_cast<QQuickItem*>(object)) delete object;
  }
  return rc;
}
