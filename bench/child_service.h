#pragma once
// The fake service in a child process of the bench, so that the bench's
// memory figures are the program's alone. Call before any thread or the
// application object exists: the child is forked, sets up its routes,
// answers until its parent goes, and tells the parent its address.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <functional>
#include <string>

#include "demo/content_store.h"
#include "fake_service.h"

namespace tavro::bench {

inline QString serveInChild(const std::function<void(tavro::fake::FakeService&)>& routes) {
  int address[2];
  int life[2];
  if (pipe(address) != 0 || pipe2(life, O_CLOEXEC) != 0) qFatal("pipe");
  const pid_t child = fork();
  if (child < 0) qFatal("fork");
  if (child == 0) {
    close(address[0]);
    close(life[1]);
    signal(SIGPIPE, SIG_IGN);
    tavro::fake::FakeService svc;
    svc.installService();
    svc.state().slot<tavro::fake::ContentStore>().replyDelayMs = 0;
    svc.on("GET", "/api/usage", tavro::fake::Response::json(tavro::Json::object()));
    svc.on("GET", "/api/ai/features", tavro::fake::Response::json(tavro::Json::object()));
    svc.on("GET", "/api/conversations", tavro::fake::Response::json({{"data", tavro::Json::array()}}));
    routes(svc);
    if (!svc.start()) _exit(1);
    const std::string base = svc.baseUrlString() + "\n";
    if (write(address[1], base.data(), base.size()) != ssize_t(base.size())) _exit(1);
    // Until the parent goes: it holds the other end of `life`.
    char c = 0;
    while (read(life[0], &c, 1) > 0) {
    }
    _exit(0);
  }
  close(address[1]);
  close(life[0]);
  std::string base;
  char c = 0;
  while (read(address[0], &c, 1) == 1 && c != '\n') base += c;
  close(address[0]);
  if (base.empty()) qFatal("the fake service did not start");
  return QString::fromStdString(base);
}

}  // namespace tavro::bench
