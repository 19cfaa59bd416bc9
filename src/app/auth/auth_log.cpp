#include "auth/auth_log.h"

namespace tavro {
Q_LOGGING_CATEGORY(lcAuth, "tavro.auth")
}  // namespace tavro
