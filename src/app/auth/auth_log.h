#pragma once
#include <QLoggingCategory>

namespace tavro {
/// Browser sign-in and the human check.
Q_DECLARE_LOGGING_CATEGORY(lcAuth)
}  // namespace tavro
