#pragma once
// The connector action cards of one reply as drawn at one moment, a row per
// card. ConnectorActionCardRow is the model's own row value, kept beside it:
// the card with the view's state for it (ConnectorActionCardsController).

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QString>
#include <optional>

#include "models/connector_actions.h"
#include "util/record_list_model.h"

namespace tavro {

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

}  // namespace tavro
