#include "guest/guest_ticker.h"

#include <QTimer>

#include "chat/chat_controller.h"
#include "util/clock.h"

namespace tavro {

namespace {

class QtGuestTickerTimer final : public GuestTickerTimer {
 public:
  void start(std::chrono::milliseconds period, std::function<void()> fire) override {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(fire));
    timer_.start(period);
  }

 private:
  QTimer timer_;
};

GuestTickerTimers& guestTickerTimersSlot() {
  static GuestTickerTimers make;
  return make;
}

}  // namespace

void setGuestTickerTimers(GuestTickerTimers make) { guestTickerTimersSlot() = std::move(make); }

GuestTicker::GuestTicker(QObject* parent) : QObject(parent) {}

GuestTicker::~GuestTicker() = default;

void GuestTicker::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  if (!shown) {
    timer_.reset();
    return;
  }
  const GuestTickerTimers& make = guestTickerTimersSlot();
  timer_ = make ? make() : std::make_unique<QtGuestTickerTimer>();
  timer_->start(kPeriod, [this] { tick(); });
}

void GuestTicker::tick() {
  if (!shown_) return;
  if (resetsAt_ && resetsAt_ != refreshedFor_ && tavroNow() >= *resetsAt_) {
    refreshedFor_ = resetsAt_;
    if (chat_) (void)chat_->refreshUsage();  // not awaited: the result comes as a change
  }
  emit ticked();
}

}  // namespace tavro
