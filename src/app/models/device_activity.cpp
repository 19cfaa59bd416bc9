/*
 * Creates the record of a device tool call and derives its later states as copies.
 */
#include "models/device_activity.h"

#include "models/record_lists.h"

namespace tavro {

DeviceActivity DeviceActivity::started(const QString& id, const QString& name, const Json& input,
                                       DeviceActivityStatus status) {
  // A tool name outside this list gets canRemember = false, whatever its input or status.
  return DeviceActivity(
      {.id = id,
       .name = name,
       .status = status,
       .input = input,
       .canRemember = isOneOf(name, {"read_calendar", "read_contacts", "read_location", "list_photos"})});
}

DeviceActivity DeviceActivity::copyWith(DeviceActivityStatus status, const std::optional<QString>& output,
                                        std::optional<qint64> exitCode) const {
  Data d = d_;
  d.status = status;
  // An omitted value keeps the earlier one; an exit code of 0 counts as given.
  if (output) d.output = output;
  if (exitCode) d.exitCode = exitCode;
  return DeviceActivity(std::move(d));
}

}  // namespace tavro
