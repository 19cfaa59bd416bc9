/*
 * Builds the exception text by joining code and message, and keeps both separately readable.
 */
#include "updates/play_updates.h"

namespace tavro {

PlayUpdateException::PlayUpdateException(QString code, QString message)
    : std::runtime_error((code + QStringLiteral(" ") + message).toStdString()),
      code_(std::move(code)),
      message_(std::move(message)) {}

}  // namespace tavro
