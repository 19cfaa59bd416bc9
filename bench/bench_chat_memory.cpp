// Memory the chat screen keeps over a session (run under Xvfb), the fake
// service in a child process so that the figures are the program's alone:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_chat_memory [reopen|replies] [count]
//   reopen   a conversation whose reply is 5 MB opened, then a short one,
//            10 times (count): resident memory after each opening of the
//            long one, once it is shown whole; the last against the first
//   replies  110 replies (count) of 50,580 characters streamed in one
//            conversation in 20-character deltas: resident memory after
//            each, once it is shown whole; its growth over the replies
//            after the tenth against the text they added (UTF-8), and the
//            main thread's processor time per reply, first tenth and last
// The load average is printed with the figures. With TAVRO_BENCH_QUICK_EXIT
// set the process ends right after them, nothing torn down, so that a heap
// profiler's account of what was never freed is what the session held then
// (two runs of different counts, compared, show what grows with them).

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_markdown_sample.h"
#include "chat/composer_state.h"
#include "chat/conversation_opener.h"
#include "chat/message_list_model.h"
#include "chat/reply_session_controller.h"
#include "chat_screen_harness.h"
#include "child_service.h"
#include "frame_waits.h"
#include "memory_breakdown.h"
#include "main/tavro_main.h"
#include "markdown/markdown_block_list.h"
#include "markdown/markdown_document.h"
#include "side_by_side.h"
#include "theme/theme_controller.h"
#include "util/motion_preference.h"

namespace {

using tavro::Json;
using tavro::bench::runFor;
using tavro::bench::threadCpuMs;

constexpr qsizetype kReplyLength = 50580;

double residentMb() {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  }
  return 0;
}

QString text(double megabytes) {
  const QString unit = tavro::bench::longReply(2000);
  QString out;
  while (double(out.size()) < megabytes * 1e6) out += unit;
  return out;
}

QString reply() { return text(0.06).left(kReplyLength); }

Json conversation(const QString& id, const QString& answer) {
  const Json messages = Json::array({{{"id", (id + "_q").toStdString()},
                                      {"role", "user"},
                                      {"content", "Show it"},
                                      {"status", "complete"}},
                                     {{"id", (id + "_a").toStdString()},
                                      {"role", "assistant"},
                                      {"content", answer.toStdString()},
                                      {"status", "complete"}}});
  return {{"conversation", {{"id", id.toStdString()}, {"title", id.toStdString()}}}, {"messages", messages}};
}

// No delegate of the open conversation waits to be built, no Markdown to be
// parsed, no reveal runs and no reply streams; then the deferred deletes go.
void settle(tavro::bench::ChatScreenHarness& screen) {
  const auto busy = [&] {
    if (screen.chat->replies()->replyInProgress()) return true;
    for (auto* doc : screen.inScene<tavro::MarkdownDocument>())
      if (doc->parsing()) return true;
    for (QObject* o : screen.inScene<QObject>())
      if (o->inherits("tavro::StreamingReveal") && o->property("ticking").toBool()) return true;
    return false;
  };
  do {
    runFor(50);
  } while (busy());
  runFor(300);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  runFor(50);
}

int reopen(tavro::bench::ChatScreenHarness& screen, int count) {
  const double load = tavro::bench::loadAverage();
  settle(screen);
  std::vector<double> after;
  for (int i = 0; i < count; ++i) {
    (void)screen.chat->opener()->openConversation(QStringLiteral("c_huge"));
    while (screen.chat->messages()->rowCount() < 2) runFor(20);
    settle(screen);
    after.push_back(residentMb());
    tavro::bench::printBreakdown("long one shown");
    (void)screen.chat->opener()->openConversation(QStringLiteral("c_small"));
    while (screen.chat->messages()->rowCount() < 2) runFor(20);
    settle(screen);
    std::printf("  opening %2d: %.1f MB with the long conversation shown, %.1f MB after leaving it\n", i + 1,
                after.back(), residentMb());
    std::fflush(stdout);
    tavro::bench::printBreakdown("left");
  }
  std::printf("reopen: a 5 MB reply opened %d times; load average %.1f → %.1f\n", count, load,
              tavro::bench::loadAverage());
  std::printf("  last opening against the first: %+.1f MB (%.1f → %.1f MB)\n", after.back() - after.front(),
              after.front(), after.back());
  return 0;
}

int replies(tavro::bench::ChatScreenHarness& screen, int count) {
  const double load = tavro::bench::loadAverage();
  settle(screen);
  const double utf8 = double(reply().toUtf8().size()) / 1e6;
  std::vector<double> resident;
  std::vector<double> cpu;
  for (int i = 0; i < count; ++i) {
    const double start = threadCpuMs();
    screen.chat->composer()->setText(QStringLiteral("Write part %1").arg(i + 1));
    (void)screen.chat->replies()->send();
    runFor(20);
    settle(screen);
    cpu.push_back(threadCpuMs() - start);
    resident.push_back(residentMb());
    if (i % 10 == 9) {
      std::printf("  reply %3d: %.1f MB\n", i + 1, resident.back());
      std::fflush(stdout);
      tavro::bench::printBreakdown("after the reply");
    }
  }
  const size_t from = std::min<size_t>(10, resident.size() - 1);
  const double grown = resident.back() - resident[from - 1];
  const double added = utf8 * double(resident.size() - from);
  const size_t tenth = std::max<size_t>(1, cpu.size() / 10);
  const std::vector<double> first(cpu.begin(), cpu.begin() + qsizetype(tenth));
  const std::vector<double> last(cpu.end() - qsizetype(tenth), cpu.end());
  std::printf("replies: %d of %lld characters (%.3f MB of UTF-8 each); load average %.1f → %.1f\n", count,
              qlonglong(kReplyLength), utf8, load, tavro::bench::loadAverage());
  std::printf("  resident memory after reply %zu → %d: %.1f → %.1f MB, %+.1f MB = %.2f x the text added "
              "(%.3f MB a reply)\n",
              from, count, resident[from - 1], resident.back(), grown, grown / added,
              grown / double(resident.size() - from));
  std::printf("  main-thread CPU per reply: first tenth %.0f ms, last tenth %.0f ms (medians)\n",
              bench::median(first), bench::median(last));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("reopen");
  const bool reopening = mode == QLatin1String("reopen");
  const int count = argc > 2 ? std::atoi(argv[2]) : reopening ? 10 : 110;
  const QString base = tavro::bench::serveInChild([&](tavro::fake::FakeService& svc) {
    if (reopening) {
      svc.on("GET", "/api/conversations/c_huge", tavro::fake::Response::json(conversation("c_huge", text(5))));
      svc.on("GET", "/api/conversations/c_small",
             tavro::fake::Response::json(conversation("c_small", QStringLiteral("A short answer."))));
      return;
    }
    const QString answer = reply();
    std::vector<tavro::fake::SseEvent> events{{"start", R"({"assistant_message_id":"m_reply"})", 0}};
    for (qsizetype at = 0; at < answer.size(); at += 20)
      events.push_back({"delta", Json{{"text", answer.mid(at, 20).toStdString()}}.dump(), 0});
    events.push_back({"done", R"({"duration_ms":1000})", 0});
    svc.on("POST", "/api/conversations/([^/]+)/messages", tavro::fake::Response::events(events));
  });
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  tavro::ThemeController::instance()->setAnimationDuration(0);
  tavro::MotionPreference::instance()->setOverride(false);
  int rc = 0;
  {
    tavro::bench::ChatScreenHarness screen(base);
    rc = reopening ? reopen(screen, count) : replies(screen, count);
    std::fflush(stdout);
    if (std::getenv("TAVRO_BENCH_QUICK_EXIT")) std::_Exit(rc);
  }
  return rc;
}
