#pragma once
// The files a reply changed, as its build rows list them.

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>

#include "models/creation.h"
#include "util/record_list_model.h"

namespace tavro {

/// The files a reply changed, in the reply's order.
class BuildFileListModel : public RecordListModel<FileChange> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by BuildStatusController")

 public:
  enum Role {
    PathRole = Qt::UserRole + 1,  ///< "path": the file's path (the row's key)
    KindRole,                     ///< "kind": "added", "modified" or "deleted"
    WritingRole,                  ///< "writing": the file is being written now
    LinesRole,                    ///< "linesText": "+12 lines" (empty for a deletion)
    BadgeRole,                    ///< "badge": "New", "Modified" or "Deleted"
    GlyphRole,                    ///< "glyph": the TavroIcon name of the file's kind
    OpenLabelRole,                ///< "openLabel": "Open {path} in the code" (empty for a deletion)
  };
  Q_ENUM(Role)

  explicit BuildFileListModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;
  void setChanges(const QList<FileChange>& changes) { assign(changes); }
  void relabel() { rolesReread({LinesRole, BadgeRole, OpenLabelRole}); }

 protected:
  QString keyOf(const FileChange& change) const override { return change.path(); }
  QVariant roleData(const FileChange& change, int role) const override;
};

}  // namespace tavro
