#pragma once
// What the publishing views of one chat state's sites share: the replies whose
// creation is being republished (the button shows its spinner wherever it
// is drawn), and the lookups of a reply's creation.

#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

#include "models/creation.h"

namespace tavro {

class MessageListModel;
class PublicationsController;

class PublishingState : public QObject {
  Q_OBJECT

 public:
  /// The one state of those sites, made on first use and gone with them.
  static PublishingState* of(PublicationsController* sites);

  bool publishing(const QString& messageId) const { return publishing_.contains(messageId); }
  void setPublishing(const QString& messageId, bool publishing);

 signals:
  void changed();

 private:
  explicit PublishingState(PublicationsController* sites);
  QSet<QString> publishing_;
};

/// The creation of the open conversation's reply with that local key.
std::optional<Creation> creationByKey(const MessageListModel& messages, const QString& messageKey);
/// The creation of the open conversation's reply with that server id.
std::optional<Creation> creationByMessageId(const MessageListModel& messages, const QString& messageId);

}  // namespace tavro
