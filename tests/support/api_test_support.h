#pragma once
// Running the API client's coroutines in tests, and a client for a fake service.

#include <qcoro/qcorotask.h>

#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/api_client.h"
#include "fake_service.h"
#include "support/wait_limits.h"

namespace tavro::test {

/// What a coroutine ended with.
template <class T>
struct Outcome {
  bool done = false;
  std::optional<T> value;
  std::optional<ApiException> error;
  std::optional<std::string> otherError;  ///< any exception that is not ApiException
};

template <class T>
std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task) {
  auto state = std::make_shared<Outcome<T>>();
  [](QCoro::Task<T> t, std::shared_ptr<Outcome<T>> s) -> QCoro::Task<> {
    try {
      s->value.emplace(co_await std::move(t));
    } catch (const ApiException& e) {
      s->error = e;
    } catch (const std::exception& e) {
      s->otherError = e.what();
    }
    s->done = true;
  }(std::move(task), state);
  return state;
}

inline std::shared_ptr<Outcome<bool>> start(QCoro::Task<> task) {
  return start([](QCoro::Task<> t) -> QCoro::Task<bool> {
    co_await std::move(t);
    co_return true;
  }(std::move(task)));
}

/// Runs the event loop until `done` holds, at most `timeoutMs` scaled by
/// `waitLimit`. Unlike QTest::qWaitFor it never sleeps, so large uploads fed
/// from this thread run at full speed.
bool runUntil(const std::function<bool()>& done, int timeoutMs = kDefaultWaitMs);

/// Runs the event loop until `task` ends (at most `timeoutMs`).
template <class T>
Outcome<T> finish(QCoro::Task<T> task, int timeoutMs = kDefaultWaitMs) {
  auto state = start(std::move(task));
  runUntil([&] { return state->done; }, timeoutMs);
  return std::move(*state);
}
inline Outcome<bool> finish(QCoro::Task<> task, int timeoutMs = kDefaultWaitMs) {
  auto state = start(std::move(task));
  runUntil([&] { return state->done; }, timeoutMs);
  return std::move(*state);
}

/// Runs pending deferred deletions now, such as the HTTP clients of closed
/// streams, so that their connections close before a fake service stops.
inline void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

/// Compact JSON text, for comparing JSON values in QCOMPARE.
inline QString js(const Json& value) { return QString::fromStdString(value.dump()); }

/// The base URL of a fake service.
inline QString baseOf(const fake::FakeService& svc) { return QString::fromStdString(svc.baseUrlString()); }

/// The requests to `path` the fake service logged that `which` accepts.
inline size_t countRequests(const fake::FakeService& svc, const std::string& path,
                            const std::function<bool(const fake::Request&)>& which) {
  size_t count = 0;
  for (const fake::Request& r : svc.requestsTo(path))
    if (which(r)) ++count;
  return count;
}

/// Deadlines shorter than the program's, scaled by `waitLimit` (a loaded
/// machine must not reach them); each test that checks a deadline sets its own.
ApiTimings fastTimings();

/// A session reduced to what the transport reads, set by the test.
class FakeSession final : public SessionCredentials {
 public:
  std::optional<QString> token;
  bool humanCheck = false;
  std::function<void()> onUnauthorized;

  std::optional<QString> bearerToken() const override { return token; }
  bool humanCheckRequired() const override { return humanCheck; }
  void setHumanCheckRequired(bool required) override { humanCheck = required; }
  void handleUnauthorized() override {
    if (onUnauthorized) onUnauthorized();
  }
};

/// A client that reads its token from a fake session of its own (until a
/// real session installs itself).
class TestClient : public ApiClient {
 public:
  template <class... Args>
  explicit TestClient(Args&&... args) : ApiClient(std::forward<Args>(args)...) {
    setCredentials(&session_);
  }
  ~TestClient() override { setCredentials(nullptr); }

  FakeSession& session() { return session_; }
  void setToken(std::optional<QString> token) { session_.token = std::move(token); }
  void setOnUnauthorized(std::function<void()> hook) { session_.onUnauthorized = std::move(hook); }
  bool humanCheckRequired() const { return session_.humanCheck; }
  void setHumanCheckRequired(bool required) { session_.humanCheck = required; }

 private:
  FakeSession session_;
};

/// A client whose base URL is `base`, language "fr", with no mirrors.
std::unique_ptr<TestClient> clientFor(const QString& base, ApiTimings timings = fastTimings());

}  // namespace tavro::test
