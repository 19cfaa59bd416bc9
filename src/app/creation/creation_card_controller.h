#pragma once
// What a reply's creation card and build rows show, read from the reply's row
// (or, outside a row, from the open conversation's row with the reply's local
// key) and the rows before it: the card's title, summary, stack, publication and
// accessible label; the thinking row; the status line with its elapsed time
// (ticking each second while the reply streams) and tier; the changed files.
// The message view places them; they call back only to open the creation.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "models/chat_message.h"
#include "models/creation.h"
#include "chat/chat_controller.h"
#include "chat/message_row_tracker.h"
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

/// The reply and creation that a key names in a chat state.
class CreationViewBase : public QObject {
  Q_OBJECT
  /// The chat state the reply lives in.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The reply's local key (followed in the chat state's messages when no row is given).
  Q_PROPERTY(QString messageKey READ messageKey WRITE setMessageKey NOTIFY chatChanged)
  /// The reply's row, when the view stands in it.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY chatChanged)
  /// The reply made a creation.
  Q_PROPERTY(bool hasCreation READ hasCreation NOTIFY changed)
  /// The creation is being written (the reply streams).
  Q_PROPERTY(bool writing READ writing NOTIFY changed)

 public:
  explicit CreationViewBase(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  const QString& messageKey() const { return key_; }
  void setMessageKey(const QString& key);
  MessageRow* row() const { return row_; }
  void setRow(MessageRow* row);
  /// The message and its creation, as the host would hand them (tests).
  void setRecords(std::optional<ChatMessage> message, std::optional<Creation> creation);

  bool hasCreation() const { return creation_.has_value(); }
  bool writing() const { return creation_ && creation_->live(); }
  const std::optional<Creation>& creation() const { return creation_; }
  const std::optional<ChatMessage>& message() const { return message_; }

 signals:
  void chatChanged();
  void changed();

 protected:
  virtual void recordsChanged() {}
  /// The interface language changed: texts worded from the catalog read anew.
  virtual void languageSwitched() { emit changed(); }
  QPointer<ChatController> chat_;

 private:
  void follow();
  void refresh();

  QString key_;
  QPointer<MessageRow> row_;
  MessageRowTracker tracker_;
  std::optional<ChatMessage> message_;
  std::optional<Creation> creation_;
};

class CreationCardController : public CreationViewBase {
  Q_OBJECT
  QML_ELEMENT
  /// creationTitle.
  Q_PROPERTY(QString title READ title NOTIFY changed)
  /// creationMeta.
  Q_PROPERTY(QString meta READ meta NOTIFY changed)
  /// The project's stack key.
  Q_PROPERTY(QString stack READ stack NOTIFY changed)
  /// The TavroIcon name of the creation's kind.
  Q_PROPERTY(QString kindGlyph READ kindGlyph NOTIFY changed)
  /// A project draws its code glyph one pixel larger.
  Q_PROPERTY(bool projectKind READ projectKind NOTIFY changed)
  /// A publication exists for the creation.
  Q_PROPERTY(bool published READ published NOTIFY changed)
  /// The card's one accessible label.
  Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)

 public:
  explicit CreationCardController(QObject* parent = nullptr) : CreationViewBase(parent) {}

  QString title() const;
  QString meta() const;
  QString stack() const;
  QString kindGlyph() const;
  bool projectKind() const { return creation() && creation()->kind() == CreationKind::project; }
  bool published() const;
  QString accessibleLabel() const;
};

class BuildStatusController : public CreationViewBase {
  Q_OBJECT
  QML_ELEMENT
  /// The thinking row is drawn.
  Q_PROPERTY(bool thinkingShown READ thinkingShown NOTIFY changed)
  /// "Thinking…" or "Thinking · 3s".
  Q_PROPERTY(QString thinkingLabel READ thinkingLabel NOTIFY changed)
  /// The thinking time is not known yet (accent icon).
  Q_PROPERTY(bool thinkingPending READ thinkingPending NOTIFY changed)
  /// The reply streams (live regions).
  Q_PROPERTY(bool live READ live NOTIFY changed)
  /// The status line with its elapsed time when known.
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY statusChanged)
  /// The answer tier's name.
  Q_PROPERTY(QString tierText READ tierText NOTIFY changed)
  /// The summary of the changed files.
  Q_PROPERTY(QString filesLabel READ filesLabel NOTIFY changed)
  /// The changed files.
  Q_PROPERTY(tavro::BuildFileListModel* files READ files CONSTANT)
  /// The one-second ticker runs.
  Q_PROPERTY(bool ticking READ ticking NOTIFY changed)

 public:
  explicit BuildStatusController(QObject* parent = nullptr);

  bool thinkingShown() const;
  QString thinkingLabel() const;
  bool thinkingPending() const;
  bool live() const { return message() && message()->isLive(); }
  QString statusLabel() const;
  QString tierText() const;
  QString filesLabel() const;
  BuildFileListModel* files() { return &files_; }
  bool ticking() const { return ticker_.isActive(); }


 signals:
  void statusChanged();

 protected:
  void recordsChanged() override;
  void languageSwitched() override;

 private:
  BuildFileListModel files_;
  QTimer ticker_;
};

}  // namespace tavro
