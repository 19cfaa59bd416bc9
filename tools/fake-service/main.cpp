// The fake service as a program: stateful endpoints with demo data, for
// running the client against it on this computer.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "demo/store_builds.h"
#include "fake_service.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }
}  // namespace

int main(int argc, char* argv[]) {
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) port = std::atoi(argv[++i]);
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  tavro::fake::FakeService service;
  service.installService();
  // A failed build on demand, to reach its screen by hand: the step it stops at.
  if (const char* step = std::getenv("TAVRO_FAKE_BUILD_FAIL_AT"); step && *step)
    service.state().slot<tavro::fake::StoreBuildDemo>().failAtStep = step;
  if (!service.start(port)) {
    std::fprintf(stderr, "tavro-fake-service: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("tavro-fake-service listening on %s\n", service.baseUrlString().c_str());
  std::fflush(stdout);
  while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  service.stop();
  return 0;
}
