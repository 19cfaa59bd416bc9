#pragma once
// The named arguments of sending, editing and retrying a message.

#include <QString>
#include <QStringList>
#include <optional>

#include "models/json.h"
#include "models/user.h"

namespace tavro {

/// The named arguments of `MessageApi::sendMessage`.
struct SendMessageArgs {
  QStringList attachments;  ///< ids of uploaded attachments
  QString content;
  bool research = false;
  TavroTier tier = TavroTier::standard;
  std::optional<Json> workspace;  ///< the linked folder's description
};

/// The named arguments of `MessageApi::editMessage`.
struct EditMessageArgs {
  QString content;
  bool research = false;
  TavroTier tier = TavroTier::standard;
  std::optional<Json> workspace;
};

/// The named arguments of `MessageApi::retryMessage`.
struct RetryMessageArgs {
  bool research = false;
  TavroTier tier = TavroTier::standard;
  std::optional<Json> workspace;
};

}  // namespace tavro
