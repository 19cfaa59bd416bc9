#pragma once
// A message's reply streams (sending, editing, retrying) and the download of
// what it created.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <memory>

#include "api/message_args.h"

namespace tavro {

class ApiClient;
class MessageStream;

class MessageApi {
 public:
  explicit MessageApi(ApiClient& api) : api_(api) {}

  // Each opens a reply stream under fail-over; the stream belongs to the
  // caller, who calls `cancel` when done with it.
  QCoro::Task<std::unique_ptr<MessageStream>> sendMessage(QString conversationId, SendMessageArgs args);
  QCoro::Task<std::unique_ptr<MessageStream>> editMessage(QString messageId, EditMessageArgs args);
  QCoro::Task<std::unique_ptr<MessageStream>> retryMessage(QString messageId, RetryMessageArgs args);

  /// The archive of the files a message created.
  QCoro::Task<QByteArray> creationZip(QString messageId);

 private:
  ApiClient& api_;
};

}  // namespace tavro
