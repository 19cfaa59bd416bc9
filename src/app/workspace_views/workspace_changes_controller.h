#pragma once
// One proposal of a reply (WorkspaceChangesCard.qml): its file changes with
// their states, "Apply all" and "Decline" while a change is pending, and
// apply or undo per change. One action at a time per card (`busy`); the
// chat state applies, declines and undoes, and the card follows the message.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QVariant>

#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "models/chat_message.h"
#include "chat/workspace_links.h"
#include "workspace_views/change_row_list_model.h"
#include "l10n/app_localizations.h"

namespace tavro {

/// The rows of a proposal's changes.
QList<ChangeRow> changeRowsOf(const AppLocalizations& l10n, const WorkspaceLinks* links, const ChatMessage& message,
                              const WorkspaceProposal& proposal, bool offered);

class WorkspaceChangesController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The chat state's workspace links, which apply, reject and undo.
  Q_PROPERTY(tavro::WorkspaceLinks* links READ links WRITE setLinks NOTIFY linksChanged)
  /// The account is a guest's: no change is offered.
  Q_PROPERTY(bool guest READ guest WRITE setGuest NOTIFY guestChanged)
  /// The message's row: the view follows its changes.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY rowChanged)
  Q_PROPERTY(QString proposalId READ proposalId WRITE setProposalId NOTIFY messageChanged)
  /// The message's local key (the diff pane finds the records by it).
  Q_PROPERTY(QString messageKey READ messageKey NOTIFY messageChanged)
  /// The summary, else "Suggested changes".
  Q_PROPERTY(QString title READ title NOTIFY viewChanged)
  /// "3 suggested changes".
  Q_PROPERTY(QString countText READ countText NOTIFY viewChanged)
  /// A change is pending (the border leans toward the accent).
  Q_PROPERTY(bool pending READ pending NOTIFY viewChanged)
  /// Apply, decline and undo are offered (an account, not a mobile platform).
  Q_PROPERTY(bool offered READ offered NOTIFY viewChanged)
  /// An action of this card is under way.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(tavro::ChangeRowListModel* rows READ rows CONSTANT)
  /// The ids of the message's proposals, in order (one card each).
  Q_PROPERTY(QStringList proposalIds READ proposalIds NOTIFY messageChanged)

 public:
  explicit WorkspaceChangesController(QObject* parent = nullptr);

  WorkspaceLinks* links() const { return links_; }
  void setLinks(WorkspaceLinks* links);
  bool guest() const { return guest_; }
  void setGuest(bool guest);
  MessageRow* row() const { return follower_.row(); }
  void setRow(MessageRow* row);
  void setRecord(const ChatMessage& message);
  QString proposalId() const { return proposalId_; }
  void setProposalId(const QString& id);
  QString messageKey() const { return message_.localKey(); }
  QString title() const { return title_; }
  QString countText() const { return countText_; }
  bool pending() const { return pending_; }
  bool offered() const { return offered_; }
  bool busy() const { return busy_; }
  ChangeRowListModel* rows() const { return rows_; }
  QStringList proposalIds() const;

  Q_INVOKABLE void applyAll();
  Q_INVOKABLE void rejectAll();
  Q_INVOKABLE void apply(const QString& changeId);
  Q_INVOKABLE void undo(const QString& changeId);

 signals:
  void linksChanged();
  void guestChanged();
  void rowChanged();
  void messageChanged();
  void viewChanged();
  void busyChanged();
  /// This platform cannot give folder access: show the explanation.
  void unsupportedRequested();

 private:
  void refresh();
  void setBusy(bool on);
  std::optional<WorkspaceProposal> currentProposal() const;
  QCoro::Task<> runApply(std::optional<QStringList> ids);
  QCoro::Task<> runUndo(QString changeId, QString path);

  QPointer<WorkspaceLinks> links_;
  bool guest_ = false;
  MessageRowFollower follower_{this, [this](const ChatMessage& message) { setRecord(message); }};
  ChatMessage message_;
  QString proposalId_;
  QString title_;
  QString countText_;
  bool pending_ = false;
  bool offered_ = false;
  bool busy_ = false;
  ChangeRowListModel* rows_;
};

}  // namespace tavro
