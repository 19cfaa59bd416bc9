#pragma once
#include <QLoggingCategory>
// Diagnostic lines of the API client (short, in French).
Q_DECLARE_LOGGING_CATEGORY(lcApi)
