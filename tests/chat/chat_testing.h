#pragma once
// A chat state over the fake service's demo content, replies streamed
// without pauses, usage and features answered by the test.

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "demo/content_store.h"
#include "fake_service.h"
#include "l10n/l10n.h"
#include "chat/chat_controller.h"
#include "util/preferences.h"
#include "support/api_test_support.h"

// JSON values as test data columns.
Q_DECLARE_METATYPE(tavro::Json)

namespace tavro::test {

/// Serves a conversation of `count` finished messages (the person's and
/// replies in turn, ids "m_0"…) under `id`.
inline void serveLongConversation(fake::FakeService& svc, const std::string& id, int count) {
  Json history = Json::array();
  for (int i = 0; i < count; ++i) {
    const bool user = i % 2 == 0;
    history.push_back({{"id", "m_" + std::to_string(i)},
                       {"role", user ? "user" : "assistant"},
                       {"content", (user ? "question " : "réponse ") + std::to_string(i)},
                       {"status", "complete"}});
  }
  svc.on("GET", "/api/conversations/" + id,
         fake::Response::json({{"conversation", {{"id", id}, {"title", "Longue"}}}, {"messages", history}}));
}

/// A reply of `batches` × `batchSize` deltas ("mot0 mot1 …") posted to the
/// conversation `id`, each batch (and the final "done") sent only once the
/// test released it; the first batch is released.
struct BatchedReply {
  int batches = 10;
  int batchSize = 100;
  std::shared_ptr<std::atomic<int>> released = std::make_shared<std::atomic<int>>(1);

  void serve(fake::FakeService& svc, const std::string& id) const {
    std::vector<fake::SseEvent> events{{"start", R"({"assistant_message_id":"m_reply"})"}};
    for (int i = 0; i < batches * batchSize; ++i) {
      fake::SseEvent delta{"delta", Json{{"text", "mot" + std::to_string(i) + " "}}.dump()};
      if (i % batchSize == 0) delta.after = [released = released, batch = i / batchSize] { return *released > batch; };
      events.push_back(std::move(delta));
    }
    fake::SseEvent done{"done", "{}"};
    done.after = [released = released, all = batches] { return *released > all; };
    events.push_back(std::move(done));
    svc.on("POST", "/api/conversations/" + id + "/messages", fake::Response::events(events));
  }
  /// The text the reply ends with once `batch` is through.
  QString endOf(int batch) const { return QStringLiteral("mot%1 ").arg((batch + 1) * batchSize - 1); }
  void release(int batch) { *released = batch + 2; }
};

struct ChatFixture {
  fake::FakeService svc;
  MemoryPreferences prefs;
  std::unique_ptr<TestClient> api;
  std::unique_ptr<ChatController> chat;

  explicit ChatFixture(bool guest = false, const std::function<void(ChatFixture&)>& before = {}) {
    static int round = 0;
    svc.installService();
    svc.state().slot<fake::ContentStore>().replyDelayMs = 0;
    setUsage({{"window", {{"percent", 10}}}, {"week", {{"percent", 5}}}});
    svc.on("GET", "/api/ai/features", fake::Response::json(Json::object()));
    svc.start();
    api = clientFor(baseOf(svc));
    api->setToken(QStringLiteral("chat-%1").arg(++round));
    if (before) before(*this);
    chat = std::make_unique<ChatController>(*api, nullptr, guest, prefs);
  }
  ~ChatFixture() {
    chat.reset();
    settle();
  }

  void setUsage(const Json& usage) { svc.on("GET", "/api/usage", fake::Response::json(usage)); }

  /// Runs the event loop until no reply is in progress.
  bool idle(int timeoutMs = kDefaultWaitMs) {
    return runUntil([&] { return !chat->replies()->replyInProgress(); }, timeoutMs);
  }
  /// Sends and waits for the reply to end.
  bool sendAndWait(const QString& text) {
    chat->composer()->setText(text);
    (void)chat->replies()->send();
    return idle();
  }
  /// The cached message with this local key (a default message when none).
  ChatMessage at(const QString& localKey) const { return chat->messageByKey(localKey).value_or(ChatMessage()); }
  QStringList keys() const {
    QStringList out;
    for (const ChatMessage& m : chat->openMessages()) out << m.localKey();
    return out;
  }
  size_t requests(const std::string& method, const std::string& pathPrefix) const {
    size_t count = 0;
    for (const fake::Request& r : svc.requests())
      if (r.method == method && r.path.rfind(pathPrefix, 0) == 0) ++count;
    return count;
  }
};

/// Counts the signals of a group of objects, by name, so a test can tell
/// which parts of the chat state were told of a change.
class SignalCounts {
 public:
  template <class Object, class Signal>
  void add(const char* name, Object* object, Signal signal) {
    spies_.push_back({name, std::make_unique<QSignalSpy>(object, signal)});
  }
  /// Every row signal of a model.
  void addRows(const char* name, QAbstractItemModel* model) {
    add(name, model, &QAbstractItemModel::dataChanged);
    add(name, model, &QAbstractItemModel::rowsInserted);
    add(name, model, &QAbstractItemModel::rowsRemoved);
    add(name, model, &QAbstractItemModel::rowsMoved);
    add(name, model, &QAbstractItemModel::modelReset);
    add(name, model, &QAbstractItemModel::layoutChanged);
  }
  /// The names of the signals that were emitted, once each.
  QStringList emitted() const {
    QStringList out;
    for (const auto& [name, spy] : spies_)
      if (!spy->isEmpty() && !out.contains(QLatin1String(name))) out << QLatin1String(name);
    return out;
  }

 private:
  std::vector<std::pair<const char*, std::unique_ptr<QSignalSpy>>> spies_;
};

/// The chat state's own signals and its messages' rows, by name.
inline void countChatSignals(SignalCounts& counts, ChatController* chat) {
  counts.add("chat.editing", chat, &ChatController::editingChanged);
  counts.add("composer.text", chat->composer(), &ComposerState::textChanged);
  counts.add("composer.editing", chat->composer(), &ComposerState::editingChanged);
  counts.add("composer.tier", chat->composer(), &ComposerState::tierChanged);
  counts.add("composer.research", chat->composer(), &ComposerState::researchChanged);
  counts.add("composer.inputTooLong", chat->composer(), &ComposerState::inputTooLongChanged);
  counts.add("chat.replyInProgress", chat, &ChatController::replyInProgressChanged);
  counts.add("chat.notice", chat, &ChatController::noticeChanged);
  counts.add("chat.currentId", chat, &ChatController::currentIdChanged);
  counts.addRows("messages.rows", chat->messages());
}

/// The guest limits' signals, by name.
inline void countGuestLimitSignals(SignalCounts& counts, GuestLimitsController* limits) {
  counts.add("limits.changed", limits, &GuestLimitsController::changed);
  counts.add("limits.block", limits, &GuestLimitsController::blockChanged);
  counts.add("limits.questionsLeft", limits, &GuestLimitsController::questionsLeftChanged);
  counts.add("limits.conversationFull", limits, &GuestLimitsController::conversationFullChanged);
  counts.add("limits.limits", limits, &GuestLimitsController::limitsChanged);
  counts.add("limits.tiers", limits, &GuestLimitsController::tiersChanged);
}

/// The conversation list's signals and its models' rows, by name.
inline void countListSignals(SignalCounts& counts, ConversationListController* list) {
  counts.add("list.list", list, &ConversationListController::listChanged);
  counts.add("list.loading", list, &ConversationListController::loadingChanged);
  counts.add("list.filter", list, &ConversationListController::filterChanged);
  counts.add("list.search", list, &ConversationListController::searchChanged);
  counts.add("list.projects", list, &ConversationListController::projectsChanged);
  counts.add("list.features", list, &ConversationListController::featuresChanged);
  counts.add("list.usage", list, &ConversationListController::usageChanged);
  counts.addRows("list.recentRows", list->recentList());
  counts.addRows("list.starredRows", list->starredList());
  counts.addRows("list.filteredRows", list->filteredList());
  counts.addRows("list.searchRows", list->searchList());
}

}  // namespace tavro::test
