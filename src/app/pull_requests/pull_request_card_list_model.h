#pragma once
// The pull-request cards of one reply, keyed by the card's id.

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>

#include "models/connector_actions.h"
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

}  // namespace tavro
