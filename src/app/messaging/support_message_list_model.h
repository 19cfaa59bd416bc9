#pragma once
// The open support ticket's messages on the support page, with what each row
// shows already worded.

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "util/record_list_model.h"

namespace tavro {

struct SupportMessageRowView {
  QString key;  ///< the id, made unique within the thread
  qint64 id = 0;
  QString header;
  QString body;
  bool fromSupport = false;
  QStringList attachments;
  bool operator==(const SupportMessageRowView&) const = default;
};

class SupportMessageListModel : public RecordListModel<SupportMessageRowView> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the support page")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "messageId"
    HeaderRole,                 ///< "header": the author and the moment
    BodyRole,                   ///< "body"
    FromSupportRole,            ///< "fromSupport"
    AttachmentsRole,            ///< "attachments": the file names
  };
  Q_ENUM(Role)

  explicit SupportMessageListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override {
    return {{IdRole, "messageId"},
            {HeaderRole, "header"},
            {BodyRole, "body"},
            {FromSupportRole, "fromSupport"},
            {AttachmentsRole, "attachments"}};
  }

 protected:
  QString keyOf(const SupportMessageRowView& row) const override { return row.key; }
  QVariant roleData(const SupportMessageRowView& row, int role) const override {
    switch (role) {
      case IdRole: return row.id;
      case HeaderRole: return row.header;
      case BodyRole: return row.body;
      case FromSupportRole: return row.fromSupport;
      case AttachmentsRole: return row.attachments;
      default: return {};
    }
  }
};

}  // namespace tavro
