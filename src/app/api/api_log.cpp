/*
 * Defines the logging category named "tavro.api", which Qt logging rules can filter.
 */
#include "api/api_log.h"
Q_LOGGING_CATEGORY(lcApi, "tavro.api")
