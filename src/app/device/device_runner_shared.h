#pragma once
// Device tools that every platform's runner shares: the prepared message and
// the tools that no platform implements yet.

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "device/device_capabilities.h"
#include "models/json.h"

namespace tavro {

/// An input value as text: missing, null or empty is nothing; other values
/// by their text form.
std::optional<QString> deviceInputText(const Json& input, std::string_view key);
/// The first of `keys` that gives a text.
std::optional<QString> deviceInputText(const Json& input, std::initializer_list<std::string_view> keys);

/// The answer of a tool that this device cannot run yet.
DeviceToolResult deviceNotImplemented(const QString& tool);

/// The result of a shared tool, or nothing when `tool` is not one of them.
QCoro::Task<std::optional<DeviceToolResult>> runSharedDeviceTool(QString tool, Json input);

/// send_prepared_message: opens a mail or text-message draft, else offers
/// the text to the share facility. Never sends anything itself.
QCoro::Task<DeviceToolResult> runPreparedMessage(Json input);

/// The system's share facility: offers a text with its subject (also the
/// title) and gives the status it reports, "unavailable" when there is none;
/// throws when sharing fails. A replaceable slot; this desktop has none.
using DeviceShareFacility = std::function<QCoro::Task<QString>(QString text, QString subject)>;
extern DeviceShareFacility deviceShareFacility;

}  // namespace tavro
