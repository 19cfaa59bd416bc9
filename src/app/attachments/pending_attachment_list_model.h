#pragma once
// The composer's pending attachments as rows for the tray, keyed by local id;
// a progress step changes the progress and status text of one row.

#include <QtQml/qqmlregistration.h>

#include "attachments/composer_attachments.h"
#include "util/record_list_model.h"

namespace tavro {

class PendingAttachmentListModel : public RecordListModel<PendingAttachment> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by ComposerAttachments")

 public:
  enum Role {
    LocalIdRole = Qt::UserRole + 1,  ///< "localId": the row's key
    NameRole,                        ///< "name": the file's name
    KindRole,                        ///< "kind": the AttachmentKind as an int
    StatusRole,                      ///< "status": 0 uploading, 1 done, 2 failed
    ProgressRole,                    ///< "progress": 0 to 1, at most 0.97 before the answer
    StatusTextRole,                  ///< "statusText": the tile's status line
    PictureRole,                     ///< "picture": an image's bytes in memory, else empty
    IsMediaRole,                     ///< "isMedia": video or audio
    MediaGlyphRole,                  ///< "mediaGlyph": the media kind's icon, empty for other kinds
    AccessibleTextRole,              ///< "accessibleText": name, ", " and the status line
    TooltipRole,                     ///< "tooltip": the name, and for a failure the status line below it
  };
  Q_ENUM(Role)

  explicit PendingAttachmentListModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const PendingAttachment& entry) const override { return entry.localId; }
  QVariant roleData(const PendingAttachment& entry, int role) const override;
  QList<int> changedRoles(const PendingAttachment& before, const PendingAttachment& after) const override;
};

/// The tile's status line: the failure's text, the percentage, or kind and size.
QString pendingStatusLine(const PendingAttachment& entry);

}  // namespace tavro
