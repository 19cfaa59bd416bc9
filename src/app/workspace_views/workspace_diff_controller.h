#pragma once
// The diff pane of one proposed change (WorkspaceDiffPane.qml): it holds
// ids, finds the message, proposal and change afresh at every change of the
// chat state, compares the proposed content with the file on disk once per
// opening, and applies or undoes the change. Its Apply is guarded: one
// apply of a change at a time, here and in the workspace controller.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "models/chat_message.h"
#include "chat/message_list_model.h"
#include "chat/workspace_links.h"
#include "chat/message_row_tracker.h"
#include "workspace_views/diff_row_list_model.h"
#include "util/line_diff.h"
#include "l10n/app_localizations.h"

namespace tavro {

/// The rows of a diff in the pane's words.
QList<DiffRow> diffRowsOf(const AppLocalizations& l10n, const QList<DiffLine>& lines);

class WorkspaceDiffController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The chat state's workspace links, which read the folder, apply and undo.
  Q_PROPERTY(tavro::WorkspaceLinks* links READ links WRITE setLinks NOTIFY idsChanged)
  /// The open conversation's messages, where the change's message is followed.
  Q_PROPERTY(tavro::MessageListModel* messages READ messages WRITE setMessages NOTIFY idsChanged)
  /// The account is a guest's: the change is not offered.
  Q_PROPERTY(bool guest READ guest WRITE setGuest NOTIFY idsChanged)
  Q_PROPERTY(QString messageKey READ messageKey WRITE setMessageKey NOTIFY idsChanged)
  Q_PROPERTY(QString proposalId READ proposalId WRITE setProposalId NOTIFY idsChanged)
  Q_PROPERTY(QString changeId READ changeId WRITE setChangeId NOTIFY idsChanged)
  /// The message, proposal and change exist: the pane shows something.
  Q_PROPERTY(bool found READ found NOTIFY changeChanged)
  Q_PROPERTY(QString path READ path NOTIFY changeChanged)
  Q_PROPERTY(QString glyph READ glyph NOTIFY changeChanged)
  /// The WorkspaceChangeAction: 0 create, 1 update, 2 delete.
  Q_PROPERTY(int action READ action NOTIFY changeChanged)
  Q_PROPERTY(QString badge READ badge NOTIFY changeChanged)
  /// "pending", "applied" or "rejected".
  Q_PROPERTY(QString status READ status NOTIFY changeChanged)
  /// Actions are offered (an account, not a mobile platform).
  Q_PROPERTY(bool offered READ offered NOTIFY changeChanged)
  /// Undo is offered in the status part.
  Q_PROPERTY(bool canUndo READ canUndo NOTIFY changeChanged)
  /// The bottom bar shows the status part instead of "Apply".
  Q_PROPERTY(bool showsStatus READ showsStatus NOTIFY changeChanged)
  /// An apply or undo started here is under way, or the change is being applied elsewhere.
  Q_PROPERTY(bool busy READ busy NOTIFY changeChanged)
  /// The comparison is being made.
  Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
  Q_PROPERTY(int added READ added NOTIFY loadedChanged)
  Q_PROPERTY(int removed READ removed NOTIFY loadedChanged)
  /// "12 lines added, 3 lines removed".
  Q_PROPERTY(QString statsLabel READ statsLabel NOTIFY loadedChanged)
  /// The muted texts after the counts, in order (notice, new file, deleted, identical).
  Q_PROPERTY(QStringList notes READ notes NOTIFY loadedChanged)
  Q_PROPERTY(double gutterWidth READ gutterWidth NOTIFY loadedChanged)
  Q_PROPERTY(tavro::DiffRowListModel* lines READ lines CONSTANT)

 public:
  explicit WorkspaceDiffController(QObject* parent = nullptr);

  WorkspaceLinks* links() const { return links_; }
  void setLinks(WorkspaceLinks* links);
  MessageListModel* messages() const { return messages_; }
  void setMessages(MessageListModel* messages);
  bool guest() const { return guest_; }
  void setGuest(bool guest);
  QString messageKey() const { return messageKey_; }
  void setMessageKey(const QString& key);
  QString proposalId() const { return proposalId_; }
  void setProposalId(const QString& id);
  QString changeId() const { return changeId_; }
  void setChangeId(const QString& id);

  bool found() const { return found_; }
  QString path() const { return change_.path(); }
  QString glyph() const;
  int action() const { return int(change_.action()); }
  QString badge() const;
  QString status() const { return change_.status(); }
  bool offered() const { return offered_; }
  bool canUndo() const { return canUndo_; }
  bool showsStatus() const { return change_.status() == WorkspaceChangeStatus::applied || !offered_; }
  bool busy() const;
  bool loading() const { return loading_; }
  int added() const { return stats_.added; }
  int removed() const { return stats_.removed; }
  QString statsLabel() const;
  QStringList notes() const { return notes_; }
  double gutterWidth() const { return gutterWidth_; }
  DiffRowListModel* lines() const { return lines_; }

  /// Applies this change (also a declined one); ignored while one runs.
  Q_INVOKABLE void apply();
  Q_INVOKABLE void undo();

 signals:
  void idsChanged();
  void changeChanged();
  void loadedChanged();
  void unsupportedRequested();

 private:
  void refresh();
  QString workspaceChangeKey() const;
  QCoro::Task<> load(ChatMessage message, WorkspaceChange change);
  QCoro::Task<> runApply();
  QCoro::Task<> runUndo();

  QPointer<WorkspaceLinks> links_;
  QPointer<MessageListModel> messages_;
  bool guest_ = false;
  QString messageKey_;
  /// The message, followed in the open conversation's rows.
  MessageRowTracker tracker_;
  QString proposalId_;
  QString changeId_;
  bool found_ = false;
  ChatMessage message_;
  WorkspaceChange change_;
  bool offered_ = false;
  bool canUndo_ = false;
  bool acting_ = false;
  bool started_ = false;
  bool loading_ = false;
  DiffStats stats_;
  QStringList notes_;
  double gutterWidth_ = 10;
  DiffRowListModel* lines_;
};

}  // namespace tavro
