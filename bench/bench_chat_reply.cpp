// A reply of 10,000 "delta" events through the chat state, from the local
// fake service over HTTP: the time per event, how many times the chat state
// notified its listeners ("notifications": the reply session's replyChanged
// and the chat state's own NOTIFY signals) and changed the message row
// ("row_changes", with "reply_changes" the reply session's replyChanged).
//
//   BM_ChatReply/0   the events as fast as they come: the cost of the fold
//   BM_ChatReply/1   the events paced (1 ms after every 10th): streamed text
//                    changes the reply's row about once per 40 ms
//                    ("per_40ms" is the count one change per 40 ms would give)
//   BM_StreamOnly    reference: the same stream read without the chat state
//   BM_FoldOnly      reference: the same deltas folded into a message alone
//                    (`withContentDelta`, as the chat state folds them)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "api/api_client.h"
#include "api/message_api.h"
#include "api/message_stream.h"
#include "api/session_credentials.h"
#include "demo/content_store.h"
#include "fake_service.h"
#include "chat/chat_controller.h"
#include "util/preferences.h"

namespace {

constexpr int kDeltas = 10000;

struct Token final : tavro::SessionCredentials {
  std::optional<QString> bearerToken() const override { return QStringLiteral("bench"); }
  bool humanCheckRequired() const override { return false; }
  void setHumanCheckRequired(bool) override {}
  void handleUnauthorized() override {}
};

std::vector<tavro::fake::SseEvent> replyEvents(bool paced) {
  std::vector<tavro::fake::SseEvent> events;
  events.push_back({"start", R"({"assistant_message_id":"m_bench"})", 0});
  for (int i = 0; i < kDeltas; ++i) events.push_back({"delta", R"({"text":"un mot "})", paced && i % 10 == 9 ? 1 : 0});
  events.push_back({"done", R"({"duration_ms":1000})", 0});
  return events;
}

/// The fake service with the scripted reply, and a client signed in to it.
struct Service {
  tavro::fake::FakeService svc;
  Token token;
  std::unique_ptr<tavro::ApiClient> api;
  tavro::MemoryPreferences prefs;

  explicit Service(bool paced) {
    svc.installService();
    svc.on("POST", "/api/conversations/([^/]+)/messages", tavro::fake::Response::events(replyEvents(paced)));
    svc.on("GET", "/api/usage", tavro::fake::Response::json(tavro::Json::object()));
    svc.on("GET", "/api/conversations", tavro::fake::Response::json({{"data", tavro::Json::array()}}));
    svc.start();
    const QString base = QString::fromStdString(svc.baseUrlString());
    api = std::make_unique<tavro::ApiClient>([base] { return base; }, [] { return QStringList(); },
                                             [] { return QStringLiteral("fr"); },
                                             [](QString) -> QCoro::Task<> { co_return; });
    api->setCredentials(&token);
  }
  ~Service() { api->setCredentials(nullptr); }
};

void runUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_ChatReply(benchmark::State& state) {
  const bool paced = state.range(0) == 1;
  Service service(paced);
  double notifications = 0;
  double rowChanges = 0;
  double replyChanges = 0;
  double elapsedMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tavro::ChatController chat(*service.api, nullptr, false, service.prefs);
    int notified = 0;
    int changedRows = 0;
    int replyChanged = 0;
    // Notifications: the reply's row changes and the chat state's own NOTIFY signals.
    const auto count = [&] { ++notified; };
    QObject::connect(chat.replies(), &tavro::ReplySessionController::replyChanged, count);
    for (auto signal : {&tavro::ChatController::guestChanged, &tavro::ChatController::currentIdChanged,
                        &tavro::ChatController::replyInProgressChanged, &tavro::ChatController::editingChanged,
                        &tavro::ChatController::noticeChanged, &tavro::ChatController::searchFocusChanged,
                        &tavro::ChatController::composerFocusChanged, &tavro::ChatController::openConversationChanged})
      QObject::connect(&chat, signal, count);
    QObject::connect(chat.messages(), &QAbstractItemModel::dataChanged, [&] { ++changedRows; });
    QObject::connect(chat.replies(), &tavro::ReplySessionController::replyChanged, [&] { ++replyChanged; });
    chat.composer()->setText(QStringLiteral("Bonjour"));
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    (void)chat.replies()->send();
    runUntil([&] { return !chat.replies()->replyInProgress(); });
    elapsedMs += double(timer.nsecsElapsed()) / 1e6;
    state.PauseTiming();
    notifications += notified;
    rowChanges += changedRows;
    replyChanges += replyChanged;
    if (chat.openMessages().last().content().size() != kDeltas * 7) state.SkipWithError("text lost");
    chat.dispose();
    state.ResumeTiming();
  }
  const double runs = double(state.iterations());
  state.counters["per_event"] =
      benchmark::Counter(kDeltas + 2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["notifications"] = notifications / runs;
  state.counters["row_changes"] = rowChanges / runs;
  state.counters["reply_changes"] = replyChanges / runs;
  state.counters["per_40ms"] = elapsedMs / runs / 40.0;
}
BENCHMARK(BM_ChatReply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

QCoro::Task<> openStream(tavro::ApiClient* api, std::unique_ptr<tavro::MessageStream>* out, bool* failed) {
  tavro::SendMessageArgs args{.content = QStringLiteral("Bonjour")};
  try {
    QCoro::Task<std::unique_ptr<tavro::MessageStream>> sending =
        tavro::MessageApi(*api).sendMessage(QStringLiteral("c_1"), std::move(args));
    *out = co_await std::move(sending);
  } catch (...) {
    *failed = true;
  }
}

void BM_StreamOnly(benchmark::State& state) {
  Service service(false);
  for (auto _ : state) {
    std::unique_ptr<tavro::MessageStream> stream;
    bool failed = false;
    (void)openStream(service.api.get(), &stream, &failed);
    runUntil([&] { return stream || failed; });
    if (failed) {
      state.SkipWithError("no stream");
      break;
    }
    int events = 0;
    bool ended = false;
    QObject::connect(stream.get(), &tavro::MessageStream::received, [&] { ++events; });
    QObject::connect(stream.get(), &tavro::MessageStream::ended, [&] { ended = true; });
    stream->listen();
    runUntil([&] { return ended; });
    if (events != kDeltas + 2) state.SkipWithError("events lost");
    stream->cancel();
  }
  state.counters["per_event"] =
      benchmark::Counter(kDeltas + 2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FoldOnly(benchmark::State& state) {
  const tavro::ChatMessage start({.id = "local-a1", .role = "assistant", .content = "", .status = "pending"});
  const QString piece = QStringLiteral("un mot ");
  for (auto _ : state) {
    tavro::ChatMessage m = start;
    for (int i = 0; i < kDeltas; ++i)
      m = m.withContentDelta(piece);
    benchmark::DoNotOptimize(m);
  }
  state.counters["per_event"] =
      benchmark::Counter(kDeltas, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FoldOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
