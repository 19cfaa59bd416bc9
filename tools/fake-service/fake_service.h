#pragma once
// A real HTTP/1.1 server on 127.0.0.1 standing in for the service.
//
// Tests script routes per test (status, headers, body, chunked bodies with
// delays, server-sent events, a head that never comes, a body cut off midway)
// and read the log of the requests that reached it. The stateful endpoints of
// demo/ answer whatever no scripted route takes, once `installService()` ran.

#include <QUrl>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

namespace httplib {
class Server;
}

namespace tavro::fake {

using Json = nlohmann::ordered_json;

struct Request {
  std::string method;
  std::string path;
  std::string query;  // raw, without "?"
  std::string target; // raw, as sent: the encoded path and query
  std::vector<std::pair<std::string, std::string>> headers;
  std::multimap<std::string, std::string> params;  // decoded query parameters
  std::string body;
  std::vector<std::string> captures;  // groups of the route's pattern

  /// First header of that name (case-insensitive), or "".
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
  std::string param(const std::string& name) const;
  bool hasParam(const std::string& name) const;
  /// The body as JSON, or null when it is not JSON.
  Json json() const;
};

struct Chunk {
  std::string data;
  int delayMs = 0;  // wait before this chunk
  /// When set, sent only once it holds (polled on the server's thread): an
  /// order that must not depend on how fast the client is.
  std::function<bool()> after;
};

struct SseEvent {
  std::string event;  // empty: no "event:" line
  std::string data;   // may hold line breaks: one "data:" line each
  int delayMs = 0;
  std::string id;
  std::function<bool()> after;  // as Chunk::after
  /// The framed text of the event.
  std::string frame() const;
};

struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string contentType = "application/json";
  std::string body;
  int headDelayMs = 0;        // wait before sending the head
  bool neverRespond = false;  // the head never comes
  bool chunked = false;       // body sent as `chunks`, each after its delay
  std::vector<Chunk> chunks;
  bool holdOpen = false;      // after the chunks, keep the stream open until stop
  bool dropAtEnd = false;     // after the chunks, drop the connection instead of ending the body
  long long cutAfter = -1;    // announce the whole body, send this many bytes, drop

  static Response json(const Json& body, int status = 200);
  static Response text(std::string body, std::string contentType = "text/plain; charset=utf-8", int status = 200);
  /// A captive portal's sign-in page.
  static Response html(std::string page = {}, int status = 200);
  static Response noContent();
  static Response error(int status, const std::string& code, const std::string& message = {});
  static Response events(const std::vector<SseEvent>& events);
  /// An event stream whose head comes and whose first byte never does.
  static Response silentStream();
  /// The request as JSON: "method", "path", "query", "headers" (name to value), "body".
  static Response echo(const Request& request);
  Response& header(std::string name, std::string value);
};

using Handler = std::function<Response(const Request&)>;

class FakeService;

/// Per-instance state of the stateful endpoints, one slot per type.
class DemoState {
 public:
  template <class T>
  T& slot() {
    std::lock_guard lock(mutex_);
    auto& p = slots_[std::type_index(typeid(T))];
    if (!p) p = std::shared_ptr<void>(new T(), [](void* v) { delete static_cast<T*>(v); });
    return *static_cast<T*>(p.get());
  }
  /// Held by handlers while they touch state (handlers run on server threads).
  std::recursive_mutex& lock() { return dataMutex_; }

 private:
  std::mutex mutex_;
  std::recursive_mutex dataMutex_;
  std::map<std::type_index, std::shared_ptr<void>> slots_;
};

/// A module of stateful endpoints; registered with TAVRO_FAKE_MODULE.
using ModuleInstall = void (*)(FakeService&);
bool registerModule(const char* name, ModuleInstall install);

class FakeService {
 public:
  FakeService();
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  /// Listens on 127.0.0.1 at `port` (0: an ephemeral one). False on failure.
  bool start(int port = 0);
  void stop();
  int port() const { return port_; }
  /// "http://127.0.0.1:<port>"
  QUrl baseUrl() const;
  std::string baseUrlString() const;

  /// Scripted routes, tried first, newest first. `pathPattern` is a regular
  /// expression matched against the whole path; method "*" takes any.
  void on(const std::string& method, const std::string& pathPattern, Handler handler);
  void on(const std::string& method, const std::string& pathPattern, Response response);
  /// One response per call in order; the last one repeats.
  void onSequence(const std::string& method, const std::string& pathPattern, std::vector<Response> responses);
  void clearRoutes();
  /// Answers to `method` requests on `pathPattern` are worked out as the
  /// requests arrive but held back until releaseAnswers(): late, stale answers.
  void holdAnswers(const std::string& method, const std::string& pathPattern);
  void releaseAnswers();
  /// Answers held back right now.
  int heldAnswers() const { return held_; }

  /// Stateful endpoints (lower priority than scripted routes).
  void serviceRoute(const std::string& method, const std::string& pathPattern, Handler handler);
  /// Installs every registered module once.
  void installService();
  DemoState& state() { return state_; }

  /// /api/app/version answers "up_to_date" for the version asked about.
  /// /api/health answers 200 when healthy, 503 otherwise.
  void setHealthy(bool healthy) { healthy_ = healthy; }

  /// Requests whose answers are worked out, in that order.
  std::vector<Request> requests() const;
  std::vector<Request> requestsTo(const std::string& path) const;
  size_t requestCount() const;
  void clearRequests();
  /// Streams whose client went away before the body was complete.
  int abortedStreams() const { return abortedStreams_; }

 private:
  struct Route {
    std::string method;
    std::string pattern;
    Handler handler;
  };
  bool dispatch(const std::vector<Route>& routes, Request& request, Response& out) const;
  Response handle(Request& request);
  bool sleepUnlessStopping(int ms) const;
  bool isHeld(const Request& request) const;
  /// Waits while the request's answer is held; false on stop.
  bool waitWhileHeld(const Request& request);
  /// Waits while the client stays connected; false when it left or on stop.
  template <class Sink>
  bool waitWhileConnected(int ms, Sink& sink);
  /// Waits until `condition` holds while the client stays connected.
  template <class Sink>
  bool waitUntil(const std::function<bool()>& condition, Sink& sink);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> healthy_{true};
  std::atomic<int> abortedStreams_{0};
  std::atomic<int> held_{0};
  bool serviceInstalled_ = false;
  mutable std::mutex mutex_;
  std::vector<Route> routes_;
  std::vector<Route> serviceRoutes_;
  std::vector<std::pair<std::string, std::string>> holds_;  // method, path pattern
  std::vector<Request> log_;
  DemoState state_;

  friend class ServerGlue;
};

}  // namespace tavro::fake

#define TAVRO_FAKE_CAT2(a, b) a##b
#define TAVRO_FAKE_CAT(a, b) TAVRO_FAKE_CAT2(a, b)
/// Defines a module of stateful endpoints: TAVRO_FAKE_MODULE(conversations) { svc.serviceRoute(...); }
#define TAVRO_FAKE_MODULE(name)                                                                 \
  static void TAVRO_FAKE_CAT(tavroFakeInstall_, name)(::tavro::fake::FakeService & svc);      \
  [[maybe_unused]] static const bool TAVRO_FAKE_CAT(tavroFakeRegistered_, name) =             \
      ::tavro::fake::registerModule(#name, &TAVRO_FAKE_CAT(tavroFakeInstall_, name));         \
  static void TAVRO_FAKE_CAT(tavroFakeInstall_, name)(::tavro::fake::FakeService & svc)
