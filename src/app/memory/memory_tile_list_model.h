#pragma once
// The memory screen's tiles, newest first, keyed by id.

#include <QtQml/qqmlregistration.h>

#include "models/memories.h"
#include "util/record_list_model.h"

namespace tavro {

class MemoryTileListModel : public RecordListModel<Memory> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the memory screen")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "memoryId"
    ContentRole,                ///< "content": as shown (bounded, controls visible); the edit takes the whole
    AddedOnRole,                ///< "addedOn": "Added …" from the update, else the creation date; empty for none
  };
  Q_ENUM(Role)

  explicit MemoryTileListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const Memory& memory) const override { return memory.id(); }
  QVariant roleData(const Memory& memory, int role) const override;
};

}  // namespace tavro
