#pragma once
// The support page's tickets, with what each row shows already worded.

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "util/record_list_model.h"

namespace tavro {

struct SupportTicketRowView {
  QString key;  ///< the number, made unique within the list
  qint64 number = 0;
  QString subject;
  QString meta;  ///< number, status and last activity, joined by " · "
  bool unread = false;
  bool operator==(const SupportTicketRowView&) const = default;
};

class SupportTicketListModel : public RecordListModel<SupportTicketRowView> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the support page")

 public:
  enum Role {
    NumberRole = Qt::UserRole + 1,  ///< "number": the ticket's number
    SubjectRole,                    ///< "subject"
    MetaRole,                       ///< "meta": the line under the subject
    UnreadRole,                     ///< "unread"
  };
  Q_ENUM(Role)

  explicit SupportTicketListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override {
    return {{NumberRole, "number"}, {SubjectRole, "subject"}, {MetaRole, "meta"}, {UnreadRole, "unread"}};
  }

 protected:
  QString keyOf(const SupportTicketRowView& row) const override { return row.key; }
  QVariant roleData(const SupportTicketRowView& row, int role) const override {
    switch (role) {
      case NumberRole: return row.number;
      case SubjectRole: return row.subject;
      case MetaRole: return row.meta;
      case UnreadRole: return row.unread;
      default: return {};
    }
  }
};

}  // namespace tavro
