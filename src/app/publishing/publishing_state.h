#pragma once
// What the publishing views of one chat state share: the replies whose
// creation is being republished (the button shows its spinner wherever it
// is drawn), and the lookups of a reply's creation.

#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

#include "models/creation.h"

namespace tavro {

class ChatController;

class PublishingState : public QObject {
  Q_OBJECT

 public:
  /// The one state of that chat state, made on first use and gone with it.
  static PublishingState* of(ChatController* chat);

  bool publishing(const QString& messageId) const { return publishing_.contains(messageId); }
  void setPublishing(const QString& messageId, bool publishing);

 signals:
  void changed();

 private:
  explicit PublishingState(ChatController* chat);
  QSet<QString> publishing_;
};

/// The creation of the open conversation's reply with that local key.
std::optional<Creation> creationByKey(const ChatController& chat, const QString& messageKey);
/// The creation of the open conversation's reply with that server id.
std::optional<Creation> creationByMessageId(const ChatController& chat, const QString& messageId);

}  // namespace tavro
