/*
 * Declares the logging category lcDevice, which needs one definition in a source file.
 */
#pragma once

#include <QLoggingCategory>

namespace tavro {
Q_DECLARE_LOGGING_CATEGORY(lcDevice)
}
