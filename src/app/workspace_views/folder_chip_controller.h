#pragma once
// The folder chip above the composer's field (WorkspaceFolderChip.qml):
// shown while a folder is linked to the open conversation or the draft,
// with "Reopen" while the program has lost access to it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "chat/chat_controller.h"

namespace tavro {

class FolderChipController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// A folder is linked to the open conversation or the draft.
  Q_PROPERTY(bool shown READ shown NOTIFY folderChanged)
  /// The folder's display name.
  Q_PROPERTY(QString name READ name NOTIFY folderChanged)
  /// False while access is lost: "Reopen" shows and the border turns to danger.
  Q_PROPERTY(bool hasAccess READ hasAccess NOTIFY folderChanged)
  /// "Working folder: {name}".
  Q_PROPERTY(QString label READ label NOTIFY folderChanged)

 public:
  explicit FolderChipController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  bool shown() const { return shown_; }
  QString name() const { return name_; }
  bool hasAccess() const { return hasAccess_; }
  QString label() const;

  /// Unlinks the folder (a conversation's is forgotten too).
  Q_INVOKABLE void close();
  /// Picks the folder again; a failure shows "Couldn't open this folder.".
  Q_INVOKABLE void reopen();

 signals:
  void chatChanged();
  void folderChanged();
  /// This platform cannot give folder access: show the explanation.
  void unsupportedRequested();

 private:
  void refresh();
  QCoro::Task<> runReopen();

  QPointer<ChatController> chat_;
  bool shown_ = false;
  QString name_;
  bool hasAccess_ = false;
};

}  // namespace tavro
