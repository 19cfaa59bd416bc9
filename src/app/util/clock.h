#pragma once
// The program's clock. Everything that asks for "now" goes through tavroNow so
// tests can fix the time.

#include <QDateTime>
#include <functional>

namespace tavro {

QDateTime tavroNow();
/// Replaces the clock; an empty function restores the system clock.
void setTavroNow(std::function<QDateTime()> clock);

}  // namespace tavro
