#pragma once
// An app's readiness checklist as a list view shows it: per item its
// status, title, hint and the labels of its action and help, worded in the
// interface language (re-read on a language switch).

#include <QtQml/qqmlregistration.h>

#include "store_builds/store_build_records.h"
#include "util/record_list_model.h"

namespace tavro {

class ChecklistListModel : public RecordListModel<storebuild::ChecklistItem> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the store-build screens")

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  ///< "itemKey": the check's key (the row's key)
    StatusRole,                  ///< "status": "ok", "missing", "error" or "skipped"
    TitleRole,                   ///< "title"
    StatusTextRole,              ///< "statusText"
    HintRole,                    ///< "hint": empty when none
    ActionRole,                  ///< "action": the resolved action's key, empty when none
    ActionLabelRole,             ///< "actionLabel": empty when the action has no button
    HelpUrlRole,                 ///< "helpUrl": empty unless it parses as an address
  };
  Q_ENUM(Role)

  explicit ChecklistListModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;
  /// A new answer of a check replaces the whole list (a handful of rows).
  void setItems(QList<storebuild::ChecklistItem> items) { reset(std::move(items)); }

 protected:
  QString keyOf(const storebuild::ChecklistItem& item) const override { return item.key(); }
  QVariant roleData(const storebuild::ChecklistItem& item, int role) const override;
};

}  // namespace tavro
