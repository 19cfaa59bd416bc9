/*
 * Runs an HTTP server on the loopback address and answers from scripted routes, a few fixed
 * answers and the routes of registered modules. Each request goes from an httplib callback to
 * ServerGlue::serve, which lets handle choose the answer, logs the request and then plays the
 * answer out with its holds, delays and cuts. mutex_ guards the routes, holds and log and is
 * released before a handler runs. Modules add their routes only through installService. The
 * stopping_ flag ends the waits, so that stop can join the server thread.
 */
#include "fake_service.h"

#include "demo/updates.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <regex>

namespace tavro::fake {

namespace {

// A function-local static is built on first use, so registration works even from static
// initialisers in other source files, whose order is not fixed.
std::vector<std::pair<const char*, ModuleInstall>>& modules() {
  static std::vector<std::pair<const char*, ModuleInstall>> list;
  return list;
}

bool iequals(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

const char* kPortalPage =
    "<!DOCTYPE html><html><head><title>Network sign-in</title></head>"
    "<body><h1>Welcome to the network</h1><form><input name=\"user\"></form></body></html>";

}  // namespace

// The constant result lets the call stand as the initialiser of a variable.
bool registerModule(const char* name, ModuleInstall install) {
  modules().emplace_back(name, install);
  return true;
}

// Names are compared without regard to case and the first match wins. A missing header and an
// empty one both give an empty string; hasHeader tells them apart.
std::string Request::header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (iequals(k, name)) return v;
  return {};
}

bool Request::hasHeader(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return iequals(h.first, name); });
}

std::string Request::param(const std::string& name) const {
  const auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

bool Request::hasParam(const std::string& name) const { return params.count(name) > 0; }

// Parses without exceptions: an empty or malformed body gives JSON null, the same as a body that
// says null.
Json Request::json() const {
  if (body.empty()) return nullptr;
  Json parsed = Json::parse(body, nullptr, false);
  return parsed.is_discarded() ? Json(nullptr) : parsed;
}

// Every line of the data needs its own "data: " prefix, so "a\nb" becomes two data lines. Empty
// data still gives one, and the blank line at the end completes the event.
std::string SseEvent::frame() const {
  std::string out;
  if (!id.empty()) out += "id: " + id + "\n";
  if (!event.empty()) out += "event: " + event + "\n";
  size_t start = 0;
  while (true) {
    const size_t nl = data.find('\n', start);
    out += "data: " + data.substr(start, nl == std::string::npos ? std::string::npos : nl - start) + "\n";
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  out += "\n";
  return out;
}

Response Response::json(const Json& body, int status) {
  Response r;
  r.status = status;
  r.body = body.dump();
  r.contentType = "application/json";
  return r;
}

Response Response::text(std::string body, std::string contentType, int status) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}

// An empty page stands for the sign-in page above, as a network's captive portal would show it.
Response Response::html(std::string page, int status) {
  return text(page.empty() ? std::string(kPortalPage) : std::move(page), "text/html; charset=utf-8", status);
}

// The content type is cleared because a 204 has no body to describe.
Response Response::noContent() {
  Response r;
  r.status = 204;
  r.contentType.clear();
  return r;
}

// Empty parts are left out, so a call with neither code nor message sends an empty object.
Response Response::error(int status, const std::string& code, const std::string& message) {
  Json body = Json::object();
  if (!code.empty()) body["code"] = code;
  if (!message.empty()) body["message"] = message;
  return json(body, status);
}

// Frames are rendered here, once; the delay and condition of each event travel with its chunk and
// are waited for when the stream is sent.
Response Response::events(const std::vector<SseEvent>& events) {
  Response r;
  r.contentType = "text/event-stream";
  r.chunked = true;
  for (const auto& e : events) r.chunks.push_back({e.frame(), e.delayMs, e.after});
  r.headers.emplace_back("Cache-Control", "no-cache");
  return r;
}

// No events and an open end: the client gets the headers and then nothing until it leaves or the
// server stops.
Response Response::silentStream() {
  Response r = events({});
  r.holdOpen = true;
  return r;
}

Response Response::echo(const Request& request) {
  Json headers = Json::object();
  // Assigning by name keeps only the last value of a header that was sent more than once.
  for (const auto& [name, value] : request.headers) headers[name] = value;
  const Json body = {{"method", request.method},
                     {"path", request.path},
                     {"query", request.query},
                     {"headers", headers},
                     {"body", request.body}};
  // A request body may hold bytes that are not UTF-8. The default dump would throw on them;
  // replace puts a substitute character there.
  return text(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

Response& Response::header(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

class ServerGlue {
 public:
  // Runs on a server worker thread. The order matters: the answer is worked out first, then the
  // request is logged, then hold and delays are waited out, and only then is the response filled
  // in.
  static void serve(FakeService& svc, const httplib::Request& req, httplib::Response& res, std::string body) {
    Request request;
    request.method = req.method;
    request.path = req.path;
    request.target = req.target;
    const auto q = req.target.find('?');
    if (q != std::string::npos) request.query = req.target.substr(q + 1);
    for (const auto& [k, v] : req.headers) request.headers.emplace_back(k, v);
    for (const auto& [k, v] : req.params) request.params.emplace(k, v);
    request.body = std::move(body);
    // The request is passed by reference and dispatch writes the captures into it, so the logged
    // copy has them too.
    Response out = svc.handle(request);
    // Logged once its answer is worked out: a test that sees the request and
    // then changes the routes cannot change this request's answer.
    {
      std::lock_guard lock(svc.mutex_);
      svc.log_.push_back(request);
    }
    // By now the handler has run and the request is in the log, so a test can see a held request,
    // and its effects on the state, before the client gets an answer.
    if (!svc.waitWhileHeld(request)) return;
    // Blocks this worker for up to a day, or until stop is called; the 503 is set only after that.
    if (out.neverRespond) {
      svc.sleepUnlessStopping(24 * 3600 * 1000);
      res.status = 503;
      return;
    }
    if (out.headDelayMs > 0 && !svc.sleepUnlessStopping(out.headDelayMs)) return;
    res.status = out.status;
    for (const auto& [k, v] : out.headers) res.set_header(k.c_str(), v);
    FakeService* self = &svc;
    if (out.chunked) {
      // The provider is called after this function has returned, so the chunks are moved into
      // shared ownership.
      auto chunks = std::make_shared<std::vector<Chunk>>(std::move(out.chunks));
      const bool hold = out.holdOpen;
      const bool drop = out.dropAtEnd;
      res.set_chunked_content_provider(
          out.contentType, [self, chunks, hold, drop](size_t, httplib::DataSink& sink) {
            for (const auto& c : *chunks) {
              // The delay runs first, then the condition. Returning false from the provider breaks
              // the stream off.
              if (c.delayMs > 0 && !self->waitWhileConnected(c.delayMs, sink)) return false;
              if (c.after && !self->waitUntil(c.after, sink)) return false;
              if (!sink.is_writable() || !sink.write(c.data.data(), c.data.size())) {
                ++self->abortedStreams_;
                return false;
              }
            }
            // Ends with false in each case: the client left, which counts as an aborted stream, or
            // the server is stopping.
            if (hold) {
              self->waitWhileConnected(24 * 3600 * 1000, sink);
              return false;
            }
            // Without done() the closing chunk is not sent, so the client sees a broken transfer
            // and not a normal end.
            if (drop) return false;
            sink.done();
            return true;
          });
      return;
    }
    if (out.cutAfter >= 0) {
      auto body2 = std::make_shared<std::string>(std::move(out.body));
      // The full length is announced but only cut bytes are written. With 100 bytes and cutAfter
      // 40, the first call writes 40 and the next, at offset 40, drops the connection. A cut
      // beyond the end is clamped, so the whole body arrives.
      const size_t cut = std::min<size_t>(size_t(out.cutAfter), body2->size());
      res.set_content_provider(body2->size(), out.contentType, [body2, cut](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset < cut) {
          sink.write(body2->data() + offset, cut - offset);
          return true;
        }
        return false;  // drop the connection midway
      });
      return;
    }
    // These statuses must not carry a body, so no content is set.
    if (out.status == 204 || out.status == 304) return;
    res.set_content(out.body, out.contentType.empty() ? "application/octet-stream" : out.contentType);
  }
};

FakeService::FakeService() = default;

// A thread that is still joinable when destroyed ends the program, so the server is stopped here
// at the latest.
FakeService::~FakeService() { stop(); }

// While the server runs, another call returns true and keeps the current port, whatever port is
// asked for. Port 0 lets the system choose a free one.
bool FakeService::start(int port) {
  if (server_) return true;
  stopping_ = false;
  server_ = std::make_unique<httplib::Server>();
  // A held, delayed or streaming answer occupies its worker the whole time, so the pool must be
  // larger than the number of such answers a test keeps open at once.
  server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
  server_->set_keep_alive_timeout(2);
  server_->set_read_timeout(30, 0);
  server_->set_write_timeout(30, 0);
  auto plain = [this](const httplib::Request& req, httplib::Response& res) { ServerGlue::serve(*this, req, res, req.body); };
  auto withBody = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    std::string body;
    // With a content reader the library leaves req.body unfilled, so a plain body is gathered here
    // piece by piece.
    if (!req.is_multipart_form_data()) {
      reader([&](const char* data, size_t n) {
        body.append(data, n);
        return true;
      });
      ServerGlue::serve(*this, req, res, std::move(body));
      return;
    }
    // The server library parses multipart bodies itself: the log gets them
    // back in one canonical framing, with the request's boundary and each
    // part's name, file name and type as they were parsed.
    const std::string type = req.get_header_value("Content-Type");
    const size_t at = type.find("boundary=");
    // Nine is the length of "boundary=". For "boundary=abc" the delimiter is "--abc"; without a
    // boundary it is just "--".
    const std::string boundary = "--" + (at == std::string::npos ? std::string() : type.substr(at + 9));
    std::vector<std::pair<std::string, std::string>> parts;  // head, content
    // The first callback opens a part, the second may run several times for its content, so the
    // data goes to the last part opened.
    reader(
        [&](const httplib::MultipartFormData& part) {
          std::string head = "Content-Disposition: form-data; name=\"" + part.name + "\"";
          if (!part.filename.empty()) head += "; filename=\"" + part.filename + "\"";
          head += "\r\n";
          if (!part.content_type.empty()) head += "Content-Type: " + part.content_type + "\r\n";
          parts.emplace_back(head + "\r\n", std::string());
          return true;
        },
        [&](const char* data, size_t n) {
          if (!parts.empty()) parts.back().second.append(data, n);
          return true;
        });
    std::string framed;
    for (const auto& [head, content] : parts) framed += boundary + "\r\n" + head + content + "\r\n";
    // The delimiter with two more dashes closes the body, as in "--abc--", even when there were no
    // parts.
    framed += boundary + "--\r\n";
    ServerGlue::serve(*this, req, res, std::move(framed));
  };
  server_->Get(".*", plain);
  server_->Options(".*", plain);
  server_->Post(".*", withBody);
  server_->Put(".*", withBody);
  server_->Patch(".*", withBody);
  server_->Delete(".*", withBody);
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) {
    // A server_ that is set means running, so it is cleared after a failed bind and start can be
    // tried again.
    server_.reset();
    return false;
  }
  // Listening blocks, so it has its own thread. Start returns only once the server reports that it
  // runs, so a client can connect at once.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void FakeService::stop() {
  if (!server_) return;
  // Set before the server is stopped, so that workers in a hold, delay or stream leave their
  // loops; the join would otherwise wait for them. Routes and log stay for a later start.
  stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

QUrl FakeService::baseUrl() const { return QUrl(QString::fromStdString(baseUrlString())); }

std::string FakeService::baseUrlString() const { return "http://127.0.0.1:" + std::to_string(port_); }

// New routes go to the front and dispatch takes the first match, so a later script overrides an
// earlier one for the same path.
void FakeService::on(const std::string& method, const std::string& pathPattern, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_.insert(routes_.begin(), Route{method, pathPattern, std::move(handler)});
}

void FakeService::on(const std::string& method, const std::string& pathPattern, Response response) {
  on(method, pathPattern, [response](const Request&) { return response; });
}

// Gives the responses one by one and then repeats the last: with two, the third request gets the
// second again. The counter is atomic because workers may call the handler at the same time. The
// list needs at least one entry.
void FakeService::onSequence(const std::string& method, const std::string& pathPattern, std::vector<Response> responses) {
  auto list = std::make_shared<std::vector<Response>>(std::move(responses));
  auto next = std::make_shared<std::atomic<size_t>>(0);
  on(method, pathPattern, [list, next](const Request&) {
    const size_t i = next->fetch_add(1);
    return (*list)[std::min(i, list->size() - 1)];
  });
}

// Removes the scripted routes only; those of the modules stay.
void FakeService::clearRoutes() {
  std::lock_guard lock(mutex_);
  routes_.clear();
}

// Appended, unlike scripted routes, so among the modules' routes the one registered first wins.
void FakeService::serviceRoute(const std::string& method, const std::string& pathPattern, Handler handler) {
  std::lock_guard lock(mutex_);
  serviceRoutes_.push_back(Route{method, pathPattern, std::move(handler)});
}

// Runs once per service. mutex_ must not be held here, because the modules call serviceRoute,
// which locks it.
void FakeService::installService() {
  if (serviceInstalled_) return;
  serviceInstalled_ = true;
  for (const auto& [name, install] : modules()) install(*this);
}

// Returns a copy, so a test can go through it while workers log further requests.
std::vector<Request> FakeService::requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<Request> FakeService::requestsTo(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<Request> out;
  for (const auto& r : log_)
    if (r.path == path) out.push_back(r);
  return out;
}

size_t FakeService::requestCount() const {
  std::lock_guard lock(mutex_);
  return log_.size();
}

void FakeService::clearRequests() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

// Sleeps in steps of at most 10 ms so that a stop is noticed soon. False means the server is
// stopping.
bool FakeService::sleepUnlessStopping(int ms) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (stopping_) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 10)));
  }
  return !stopping_;
}

// Like sleepUnlessStopping, but also ends when the client goes away. Only that case counts as an
// aborted stream, a stop does not.
template <class Sink>
bool FakeService::waitWhileConnected(int ms, Sink& sink) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (stopping_) return false;
    if (!sink.is_writable()) {
      ++abortedStreams_;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 10)));
  }
  return !stopping_;
}

// Checks the condition about every 5 ms on a worker thread, without mutex_ held, and has no time
// limit of its own.
template <class Sink>
bool FakeService::waitUntil(const std::function<bool()>& condition, Sink& sink) {
  while (!condition()) {
    if (stopping_) return false;
    if (!sink.is_writable()) {
      ++abortedStreams_;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !stopping_;
}

void FakeService::holdAnswers(const std::string& method, const std::string& pathPattern) {
  std::lock_guard lock(mutex_);
  holds_.emplace_back(method, pathPattern);
}

void FakeService::releaseAnswers() {
  std::lock_guard lock(mutex_);
  holds_.clear();
}

// The pattern must match the whole path, and "*" stands for any method. The lock is taken for each
// check, so releaseAnswers can get in between.
bool FakeService::isHeld(const Request& request) const {
  std::lock_guard lock(mutex_);
  return std::any_of(holds_.begin(), holds_.end(), [&](const auto& hold) {
    return (hold.first == "*" || hold.first == request.method) && std::regex_match(request.path, std::regex(hold.second));
  });
}

// held_ counts the requests waiting at this moment. A hold lifted and set again between two checks
// goes unnoticed, and the request keeps waiting.
bool FakeService::waitWhileHeld(const Request& request) {
  if (!isHeld(request)) return true;
  ++held_;
  while (!stopping_ && isHeld(request)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  --held_;
  return !stopping_;
}

// Takes the first route whose method fits and whose pattern matches the whole path. Captures are
// reset for each match, and group 0, the full path, is left out, so captures[0] is the first
// group.
bool FakeService::dispatch(const std::vector<Route>& routes, Request& request, Response& out) const {
  for (const auto& route : routes) {
    if (route.method != "*" && route.method != request.method) continue;
    std::smatch m;
    const std::regex re(route.pattern);
    if (!std::regex_match(request.path, m, re)) continue;
    request.captures.clear();
    for (size_t i = 1; i < m.size(); ++i) request.captures.push_back(m[i].str());
    out = route.handler(request);
    return true;
  }
  return false;
}

// Works on copies of the routes, so mutex_ is free while a handler runs; a handler may itself add
// routes or read the log.
Response FakeService::handle(Request& request) {
  std::vector<Route> scripted, service;
  {
    std::lock_guard lock(mutex_);
    scripted = routes_;
    service = serviceRoutes_;
  }
  Response out;
  // Comes before the scripted routes, so a required update blocks even those and the health check.
  // Scripts in turn override health, the version check and the modules.
  if (std::optional<Response> refused = demoUpdateRequiredAnswer(*this, request)) return *refused;
  if (dispatch(scripted, request, out)) return out;
  if (request.path == "/api/health" && request.method == "GET")
    return healthy_ ? Response::json({{"status", "ok"}}) : Response::json({{"status", "down"}}, 503);
  if (std::optional<Response> version = demoVersionAnswer(*this, request)) return *version;
  if (dispatch(service, request, out)) return out;
  return Response::error(404, "not_found", "No route for " + request.method + " " + request.path);
}

}  // namespace tavro::fake
