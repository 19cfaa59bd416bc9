/*
 * Waits for asynchronous work by polling a condition inside an event loop, and builds test clients
 * with deadlines scaled for the machine.
 */
#include "support/api_test_support.h"

#include <QEventLoop>
#include <QTimer>

namespace tavro::test {

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(1);
  QTimer::singleShot(waitLimit(timeoutMs), &loop, &QEventLoop::quit);
  loop.exec();
  // Asked once more because the deadline also ends the loop, and the condition may have come true
  // since the last poll.
  return done();
}

ApiTimings fastTimings() {
  using ms = std::chrono::milliseconds;
  ApiTimings t;
  t.jsonHead = t.jsonBody = waitLimit(ms(15000));
  t.healthProbe = waitLimit(ms(6000));
  t.streamHead = t.streamFirstByte = t.streamRefusalBody = waitLimit(ms(15000));
  t.upload = t.download = waitLimit(ms(30000));
  return t;
}

std::unique_ptr<TestClient> clientFor(const QString& base, ApiTimings timings) {
  // `base` is captured by value, since the client may call this after the caller's string is gone.
  return std::make_unique<TestClient>([base] { return base; }, [] { return QStringList(); },
                                     [] { return QStringLiteral("fr"); }, [](QString) -> QCoro::Task<> { co_return; },
                                     timings);
}

}  // namespace tavro::test
