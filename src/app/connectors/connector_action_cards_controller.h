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
#include "util/record_list_model.h"

namespace tavro {

class ApiClient;
class ReplySessionController;

/// One card as drawn at one moment.
struct ConnectorActionCardRow {
  ConnectorActionCard card;
  /// The reply still streams or has no service id yet.
  bool waiting = false;
  bool expired = false;
  bool busy = false;
  /// Field name to the person's text.
  QHash<QString, QString> edits;
  std::optional<bool> includeTests;
  bool operator==(const ConnectorActionCardRow&) const = default;

  bool pending() const { return card.status() == QLatin1String("pending") && !expired; }
  /// The edit if any, else the input's value.
  QString value(const QString& name) const { return edits.contains(name) ? edits.value(name) : card.text(name); }
  bool includeTestsShown() const { return includeTests.value_or(card.includeTestsByDefault()); }
};

class ConnectorActionCardListModel : public RecordListModel<ConnectorActionCardRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by ConnectorActionCardsController")

 public:
  enum Role {
    CardIdRole = Qt::UserRole + 1,  ///< "cardId": the action's id (the row's key)
    KindRole,                       ///< "kind": the action's kind
    IconRole,                       ///< "icon": the header tile's glyph
    TitleRole,                      ///< "title": the card's title
    AccountLineRole,                ///< "accountLine": "Gmail · account"; empty for tool calls or without account
    PendingRole,                    ///< "pending": awaits a decision (pending and not expired)
    PullRequestRole,                ///< "pullRequest": the details come from the pull-request view
    FieldsRole,                     ///< "fields": list of {key, label, value} rows
    BodyShownRole,                  ///< "bodyShown": a body box shows
    BodyTextRole,                   ///< "bodyText": the body's text (tool arguments as indented JSON)
    MonospaceRole,                  ///< "monospace": the body holds tool arguments
    ArgumentsLabelShownRole,        ///< "argumentsLabelShown": "Parameters sent" above the body
    ExternalWarningRole,            ///< "externalWarning": suggested after reading others' content (pending only)
    DestructiveRole,                ///< "destructive": the tool may delete or change data (pending only)
    NoteRole,                       ///< "note": the line above the buttons
    ConfirmLabelRole,               ///< "confirmLabel": the confirm button's label
    EditShownRole,                  ///< "editShown": the action has editable fields
    ButtonsEnabledRole,             ///< "buttonsEnabled": neither waiting nor busy
    BusyRole,                       ///< "busy": a decision is being sent
    StatusTextRole,                 ///< "statusText": the outcome line when not pending
    StatusToneRole,                 ///< "statusTone": ConnectorsSectionController::Tone
    StatusIconRole,                 ///< "statusIcon": the outcome's glyph
    OpenLabelRole,                  ///< "openLabel": the result address's button; empty without address
    ToolErrorRole,                  ///< "toolError": done, and the tool reported an error
    ResultTextRole,                 ///< "resultText": the result text shown when done; empty otherwise
    PrTitleRole,                    ///< "prTitle": the pull request's title with edits
    PrBodyRole,                     ///< "prBody": its body with edits
    IncludeTestsRole,               ///< "includeTests": the include-tests value shown
    IncludeTestsChangeableRole,     ///< "includeTestsChangeable": pending and not busy
  };
  Q_ENUM(Role)

  explicit ConnectorActionCardListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  void setRows(QList<ConnectorActionCardRow> rows) { assign(std::move(rows)); }
  void relabel();

 protected:
  QString keyOf(const ConnectorActionCardRow& row) const override { return row.card.id(); }
  QVariant roleData(const ConnectorActionCardRow& row, int role) const override;
};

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
