#pragma once
// The pull-request cards of one reply as the reply shows them until the
// connector action card view takes their place: each card with its header,
// the title and description to show, whether it awaits a decision and the
// person's choice about adding the test result (the card's default until
// they tick or untick it; kept per card id while the view lives).

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "models/chat_message.h"
#include "pull_requests/pull_request_card_list_model.h"

namespace tavro {

class PullRequestCardsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The reply's row: the cards follow its changes.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY rowChanged)
  /// Its pull-request cards, in the reply's order.
  Q_PROPERTY(tavro::PullRequestCardListModel* cards READ cards CONSTANT)

 public:
  explicit PullRequestCardsController(QObject* parent = nullptr);

  MessageRow* row() const { return follower_.row(); }
  void setRow(MessageRow* row);
  void setMessage(const ChatMessage& message);
  PullRequestCardListModel* cards() { return &cards_; }

  /// Records the person's choice for a card that awaits a decision.
  Q_INVOKABLE void setIncludeTests(const QString& cardId, bool include);
  /// The rows again, as at this moment (a card may have expired).
  Q_INVOKABLE void refresh();

 signals:
  void rowChanged();
  void messageChanged();

 private:
  MessageRowFollower follower_{this, [this](const ChatMessage& message) { setMessage(message); }};
  ChatMessage message_;
  QHash<QString, bool> includeChoices_;
  PullRequestCardListModel cards_;
};

}  // namespace tavro
