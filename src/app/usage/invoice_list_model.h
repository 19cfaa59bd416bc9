#pragma once
// The plan page's invoices, one row each in the order the service gave them.

#include <QtQml/qqmlregistration.h>

#include "usage/billing_texts.h"
#include "util/record_list_model.h"

namespace tavro {

class InvoiceListModel : public RecordListModel<InvoiceRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the plan page")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "invoiceId": the invoice's id (the row's key)
    TitleRole,                  ///< "title": the description, else the date, else "—"
    SubtitleRole,               ///< "subtitle": the date and status
    ToneRole,                   ///< "tone": ChipTone of the subtitle
    AmountRole,                 ///< "amount": the amount, or "—"
    HasLinkRole,                ///< "hasLink": the row opens the invoice
  };
  Q_ENUM(Role)

  explicit InvoiceListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override {
    return {{IdRole, "invoiceId"}, {TitleRole, "title"},   {SubtitleRole, "subtitle"},
            {ToneRole, "tone"},    {AmountRole, "amount"}, {HasLinkRole, "hasLink"}};
  }
  /// The row of an invoice, if listed.
  std::optional<InvoiceRow> row(const QString& id) const {
    const qsizetype at = indexOf(id);
    return at >= 0 ? std::optional(records().at(at)) : std::nullopt;
  }

 protected:
  QString keyOf(const InvoiceRow& row) const override { return row.id; }
  QVariant roleData(const InvoiceRow& row, int role) const override {
    switch (role) {
      case IdRole: return row.id;
      case TitleRole: return row.title;
      case SubtitleRole: return row.subtitle;
      case ToneRole: return int(row.subtitleTone);
      case AmountRole: return row.amount;
      case HasLinkRole: return row.hasLink;
      default: return {};
    }
  }
};

}  // namespace tavro
