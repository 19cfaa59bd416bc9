#include "util/clock.h"

namespace tavro {

namespace {
std::function<QDateTime()>& clockSlot() {
  static std::function<QDateTime()> clock;
  return clock;
}
}  // namespace

QDateTime tavroNow() {
  const auto& clock = clockSlot();
  return clock ? clock() : QDateTime::currentDateTime();
}

void setTavroNow(std::function<QDateTime()> clock) { clockSlot() = std::move(clock); }

}  // namespace tavro
