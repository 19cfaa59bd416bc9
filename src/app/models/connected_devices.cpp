/*
 * Turns the account's device records from JSON into values and puts a device list into display
 * order. Each record is parsed by itself, then those without an id are dropped and the rest
 * sorted.
 */
#include "models/connected_devices.h"

#include <algorithm>

#include "models/record_lists.h"

namespace tavro {

ConnectedDevice ConnectedDevice::fromJson(const Json& value) {
  const Json& map = value;
  return ConnectedDevice({.id = asString(field(map, "id")),
                          .name = asString(field(map, "name")),
                          .kind = asString(field(map, "kind"), QStringLiteral("app")),
                          .lastUsedAt = asDate(field(map, "last_used_at")),
                          .createdAt = asDate(field(map, "created_at")),
                          .current = flagRule(field(map, "current"))});
}

QList<ConnectedDevice> ConnectedDevice::listFromJson(const Json& value) {
  const Json& list = value.is_array() ? value : field(value, "data");
  QList<ConnectedDevice> out = listFrom<ConnectedDevice>(
      list, fromJson, [](const ConnectedDevice& device) { return !device.id().isEmpty(); }, kMaxListEntries + 1);
  // A device never used counts by its creation time. With none current, one created at 11:00 and
  // never used precedes one last used at 10:00, and one with no dates comes last.
  auto lastUse = [](const ConnectedDevice& d) { return d.lastUsedAt() ? d.lastUsedAt() : d.createdAt(); };
  std::stable_sort(out.begin(), out.end(), [&](const ConnectedDevice& a, const ConnectedDevice& b) {
    if (a.current() != b.current()) return a.current();
    const auto ua = lastUse(a);
    const auto ub = lastUse(b);
    if (ua.has_value() != ub.has_value()) return ua.has_value();
    // Both optionals are set or both empty here, so testing `ua` alone covers `ub`. Equal times
    // keep their received order through the stable sort.
    return ua && *ua > *ub;
  });
  return out;
}

}  // namespace tavro
