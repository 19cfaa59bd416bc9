#pragma once
// A chat state over the fake service's demo content, replies streamed
// without pauses, usage and features answered by the test.

#include <memory>

#include "demo/content_store.h"
#include "fake_service.h"
#include "l10n/l10n.h"
#include "chat/chat_controller.h"
#include "main/preferences.h"
#include "support/api_test_support.h"

// JSON values as test data columns.
Q_DECLARE_METATYPE(tavro::Json)

namespace tavro::test {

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
    return runUntil([&] { return !chat->replyInProgress(); }, timeoutMs);
  }
  /// Sends and waits for the reply to end.
  bool sendAndWait(const QString& text) {
    chat->setComposerText(text);
    (void)chat->send();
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

}  // namespace tavro::test
