#pragma once
// The connector action cards of one reply: what each card shows at this
// moment, and its own state while the reply's view lives (a decision being
// sent, the person's edits not yet sent, the include-tests choice). A new
// status for the same action keeps that state.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>

#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "models/chat_message.h"
#include "connectors/connector_action_card_list_model.h"

namespace tavro {

class ApiClient;
class ReplySessionController;

class ConnectorActionCardsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The reply's row: the cards follow its changes.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY rowChanged)
  /// The client that sends the decisions.
  Q_PROPERTY(tavro::ApiClient* api READ api WRITE setApi NOTIFY apiChanged)
  /// The reply session whose tool relay keeps the decided cards.
  Q_PROPERTY(tavro::ReplySessionController* replies READ replies WRITE setReplies NOTIFY repliesChanged)
  Q_MOC_INCLUDE("api/api_client.h")
  Q_MOC_INCLUDE("chat/reply_session_controller.h")
  Q_PROPERTY(tavro::ConnectorActionCardListModel* cards READ cards CONSTANT)

 public:
  explicit ConnectorActionCardsController(QObject* parent = nullptr);

  MessageRow* row() const { return follower_.row(); }
  void setRow(MessageRow* row);
  ApiClient* api() const;
  void setApi(ApiClient* api);
  ReplySessionController* replies() const;
  void setReplies(ReplySessionController* replies);
  void setMessage(const ChatMessage& message);
  ConnectorActionCardListModel* cards() { return &cards_; }

  /// Sends the decision; nothing while one is being sent.
  Q_INVOKABLE void decide(const QString& cardId, bool confirm);
  QCoro::Task<> decideTask(QString cardId, bool confirm);
  /// The edit dialog's fields: {name, label, value, multiline, email}, in the action's order.
  Q_INVOKABLE QVariantList editFields(const QString& cardId) const;
  /// The dialog's answer: the fields whose text differs from what it opened with.
  Q_INVOKABLE void applyEdits(const QString& cardId, const QVariantMap& initial, const QVariantMap& now);
  Q_INVOKABLE void setIncludeTests(const QString& cardId, bool include);
  /// Opens the result's address in the browser.
  Q_INVOKABLE void openResult(const QString& cardId);
  /// The rows again, as at this moment (a card may have expired).
  Q_INVOKABLE void refresh();

 signals:
  void rowChanged();
  void apiChanged();
  void repliesChanged();

 private:
  struct CardState {
    bool busy = false;
    QHash<QString, QString> edits;
    std::optional<bool> includeTests;
  };
  std::optional<ConnectorActionCard> cardById(const QString& id) const;

  MessageRowFollower follower_{this, [this](const ChatMessage& message) { setMessage(message); }};
  QPointer<ApiClient> api_;
  QPointer<ReplySessionController> replies_;
  ChatMessage message_;
  QHash<QString, CardState> states_;
  ConnectorActionCardListModel cards_;
};

}  // namespace tavro
