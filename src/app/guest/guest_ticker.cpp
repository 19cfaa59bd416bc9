/*
 * Runs a repeating timer while its view is shown; each tick asks for fresh usage if a reset has
 * come due, then announces itself.
 */
#include "guest/guest_ticker.h"

#include "chat/conversation_list_controller.h"
#include "util/clock.h"

namespace tavro {

GuestTicker::GuestTicker(QObject* parent) : QObject(parent) {}

GuestTicker::~GuestTicker() = default;

void GuestTicker::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  if (!shown) {
    if (timer_) timer_->stop();
    return;
  }
  if (!timer_) timer_ = makeTimer();
  timer_->start(kPeriod, true, [this] { tick(); });
}

void GuestTicker::tick() {
  if (!shown_) return;
  if (resetsAt_ && resetsAt_ != refreshedFor_ && tavroNow() >= *resetsAt_) {
    // Recorded before the request, so later ticks do not repeat it; a different reset moment
    // allows the next one.
    refreshedFor_ = resetsAt_;
    if (conversations_) (void)conversations_->refreshUsage();  // not awaited: the result comes as a change
  }
  emit ticked();
}

}  // namespace tavro

#include "moc_guest_ticker.cpp"
