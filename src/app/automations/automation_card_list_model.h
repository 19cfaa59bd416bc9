#pragma once
// The automation cards of one reply, in the message's order, with their
// words; follows the reply's row as it streams.

#include <QtQml/qqmlregistration.h>

#include <QPointer>

#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "models/automations.h"
#include "util/record_list_model.h"

namespace tavro {

class AutomationCardListModel : public RecordListModel<AutomationCard> {
  Q_OBJECT
  QML_ELEMENT

  /// The reply whose cards are shown.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY rowChanged)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "cardId"
    HeadlineRole,               ///< "headline": updated, else reminder or task scheduled
    TitleRole,                  ///< "title": as shown (bounded, controls visible)
    SummaryRole,                ///< "summary": the schedule in words
    NextRunRole,                ///< "nextRun": "Next: …", empty for none
  };
  Q_ENUM(Role)

  explicit AutomationCardListModel(QObject* parent = nullptr);

  MessageRow* row() const { return follower_.row(); }
  void setRow(MessageRow* row);
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void rowChanged();

 protected:
  QString keyOf(const AutomationCard& card) const override { return card.id(); }
  QVariant roleData(const AutomationCard& card, int role) const override;

 private:
  void follow();

  MessageRowFollower follower_{this, [this](const ChatMessage&) { follow(); }};
};

/// "Task updated", "Reminder scheduled" or "Task scheduled".
QString automationCardHeadline(const AutomationCard& card);

}  // namespace tavro
