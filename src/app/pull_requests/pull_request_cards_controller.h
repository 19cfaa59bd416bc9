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
#include "util/record_list_model.h"

namespace tavro {

/// One pull-request card as drawn at one moment.
struct PullRequestCardRow {
  ConnectorActionCard card;
  bool pending = false;
  bool includeTests = false;
  bool operator==(const PullRequestCardRow&) const = default;
};

class PullRequestCardListModel : public RecordListModel<PullRequestCardRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by PullRequestCardsController")

 public:
  enum Role {
    CardIdRole = Qt::UserRole + 1,  ///< "cardId": the card's id (the row's key)
    HeaderRole,                     ///< "header": "Pull request to open" or "Commit to add to the pull request"
    TitleRole,                      ///< "title": the input "title"
    DescriptionRole,                ///< "description": the input "body"
    PendingRole,                    ///< "pending": status "pending" and not expired
    IncludeTestsRole,               ///< "includeTests": the person's choice, else the card's default
  };
  Q_ENUM(Role)

  explicit PullRequestCardListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  void setRows(QList<PullRequestCardRow> rows) { assign(std::move(rows)); }
  /// The headers again, in the language now in force.
  void relabel();

 protected:
  QString keyOf(const PullRequestCardRow& row) const override { return row.card.id(); }
  QVariant roleData(const PullRequestCardRow& row, int role) const override;
};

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
