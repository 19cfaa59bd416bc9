#pragma once
// The files a reply generated, of one family (pictures, videos or
// documents), in the reply's order and keyed by the file's id, so a reply
// that settles changes only the rows whose edit action appears.

#include <QtQml/qqmlregistration.h>

#include "models/chat_message.h"
#include "util/record_list_model.h"

namespace tavro {

struct GeneratedFileRow {
  QString id;
  QString name;
  QString mime;
  /// -1 when unknown.
  double size = -1;
  /// The edit action shows (the reply has settled and the file can be attached).
  bool editable = false;
  bool operator==(const GeneratedFileRow&) const = default;
};

class GeneratedFileListModel : public RecordListModel<GeneratedFileRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the message view controller")
  /// The number of files.
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum class Family { Images, Videos, Documents };
  Q_ENUM(Family)

  enum Role {
    FileIdRole = Qt::UserRole + 1,  ///< "fileId": the file's id (the row's key)
    NameRole,                       ///< "name": the file's name
    MimeRole,                       ///< "mime": its type, empty when unknown
    SizeRole,                       ///< "size": its size in bytes, -1 when unknown
    EditableRole,                   ///< "editable": the edit action shows
  };
  Q_ENUM(Role)

  GeneratedFileListModel(Family family, QObject* parent);
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return int(size()); }
  /// The family's files of this message, row by row.
  void setMessage(const ChatMessage& message);

  /// The family's rows of a message.
  static QList<GeneratedFileRow> rowsOf(const ChatMessage& message, Family family);

 signals:
  void countChanged();

 protected:
  QString keyOf(const GeneratedFileRow& row) const override { return row.id; }
  QVariant roleData(const GeneratedFileRow& row, int role) const override;

 private:
  Family family_;
};

}  // namespace tavro
