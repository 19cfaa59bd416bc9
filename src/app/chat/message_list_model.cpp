#include "chat/message_list_model.h"

namespace tavro {

// The row objects follow the model's own row signals, connected first, so
// they are up to date before any view hears of a change.
MessageListModel::MessageListModel(QObject* parent) : RecordListModel(parent) {
  connect(this, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { rowsCameIn(first, last); });
  connect(this, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int last) { rowsWentAway(first, last); });
  connect(this, &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int start, int end, const QModelIndex&, int destination) {
            rowsMovedBy(start, end, destination);
          });
  connect(this, &QAbstractItemModel::modelReset, this, &MessageListModel::rowsStartedOver);
  connect(this, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
            rowsChanged(top.row(), bottom.row(), roles);
          });
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
  if (role != RowRole) return RecordListModel::data(index, role);
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  return QVariant::fromValue(rowAt(index.row()));
}

void MessageListModel::rowsCameIn(int first, int last) {
  for (int row = first; row <= last; ++row) rows_.insert(row, new MessageRow(at(row), this));
}

// A removed row's object goes once the views have let go of it; it keeps
// its own message until then and is never reused.
void MessageListModel::rowsWentAway(int first, int last) {
  for (int row = last; row >= first; --row) rows_.takeAt(row)->deleteLater();
}

void MessageListModel::rowsMovedBy(int start, int end, int destination) {
  // Qt's destination counts rows before the move.
  const int count = end - start + 1;
  const int to = destination > start ? destination - count : destination;
  QList<MessageRow*> moving = rows_.mid(start, count);
  rows_.remove(start, count);
  for (int i = 0; i < count; ++i) rows_.insert(to + i, moving.at(i));
}

// Another conversation: every row is a new object, so a view still holding
// one of the old ones shows the old message, never a new one in its place.
void MessageListModel::rowsStartedOver() {
  for (MessageRow* row : std::as_const(rows_)) row->deleteLater();
  rows_.clear();
  rows_.reserve(size());
  for (qsizetype row = 0; row < size(); ++row) rows_.append(new MessageRow(at(row), this));
}

void MessageListModel::rowsChanged(int first, int last, const QList<int>& roles) {
  if (!roles.isEmpty() && !roles.contains(MessageRole)) return;
  for (int row = first; row <= last && row < rows_.size(); ++row) rows_.at(row)->setMessage(at(row));
}

QHash<int, QByteArray> MessageListModel::roleNames() const {
  return {{KeyRole, "key"},           {MessageIdRole, "messageId"}, {IsUserRole, "isUser"},
          {ContentRole, "content"},   {StatusRole, "status"},       {LiveRole, "live"},
          {TierRole, "tier"},         {CreatedAtRole, "createdAt"}, {FeedbackRole, "feedback"},
          {ThinkingRole, "thinking"}, {ResearchRole, "research"}, {MessageRole, "message"},
          {RowRole, "row"}};
}

QString MessageListModel::rowKey(const ChatMessage& message) { return MessageRow::keyOf(message); }

void MessageListModel::resetFor(const QString& conversationKey, QList<ChatMessage> messages) {
  reset(std::move(messages));
  if (conversationKey == conversationKey_) return;
  conversationKey_ = conversationKey;
  emit conversationKeyChanged();
}

void MessageListModel::follow(const QString& conversationKey, QList<ChatMessage> messages) {
  assign(std::move(messages));
  if (conversationKey == conversationKey_) return;
  conversationKey_ = conversationKey;
  emit conversationKeyChanged();
}

QVariant MessageListModel::roleData(const ChatMessage& message, int role) const {
  switch (role) {
    case KeyRole: return rowKey(message);
    case MessageIdRole: return message.id();
    case IsUserRole: return message.isUser();
    case ContentRole: return message.content();
    case StatusRole: return message.status();
    case LiveRole: return message.isLive();
    case TierRole: return message.tier().value_or(QString());
    case CreatedAtRole: return message.createdAt().value_or(QDateTime());
    case FeedbackRole: return message.feedback().value_or(QString());
    case ThinkingRole: return message.thinkingText();
    case ResearchRole: return message.research();
    case MessageRole: return QVariant::fromValue(message);
  }
  return {};
}

// Field by field: a streamed event changes one or two fields of a message
// whose other fields are shared with the copy before it.
QList<int> MessageListModel::changedRoles(const ChatMessage& before, const ChatMessage& after) const {
  QList<int> roles;
  if (before == after) return roles;
  if (rowKey(before) != rowKey(after)) roles << KeyRole;
  if (before.id() != after.id()) roles << MessageIdRole;
  if (before.isUser() != after.isUser()) roles << IsUserRole;
  if (before.contentView() != after.contentView()) roles << ContentRole;
  if (before.status() != after.status()) roles << StatusRole;
  if (before.isLive() != after.isLive()) roles << LiveRole;
  if (before.tier() != after.tier()) roles << TierRole;
  if (before.createdAt() != after.createdAt()) roles << CreatedAtRole;
  if (before.feedback() != after.feedback()) roles << FeedbackRole;
  if (before.thinking() != after.thinking()) roles << ThinkingRole;
  if (before.research() != after.research()) roles << ResearchRole;
  roles << MessageRole;
  return roles;
}

}  // namespace tavro

#include "moc_message_list_model.cpp"
