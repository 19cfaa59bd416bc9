/*
 * Keeps a row object and its index in step with a key while a list model changes. follow() drops
 * the old model's connections and makes the new ones: structural changes look the key up again
 * through relocate(), and changed message data goes to rowsChangedFrom(). Both compare with the
 * stored index before emitting changed(), and upToRow() cuts the model's records at that same
 * index.
 */
#include "chat/message_row_tracker.h"

namespace tavro {

void MessageRowTracker::follow(MessageListModel* model, const QString& key) {
  if (model == model_ && key == key_) return;
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  key_ = key;
  if (model_) {
    const auto moved = [this] { relocate(); };
    connect(model_, &QAbstractItemModel::rowsInserted, this, moved);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, moved);
    connect(model_, &QAbstractItemModel::rowsMoved, this, moved);
    connect(model_, &QAbstractItemModel::modelReset, this, moved);
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top, const QModelIndex&, const QList<int>& roles) {
              if (roles.isEmpty() || roles.contains(MessageListModel::MessageRole)) rowsChangedFrom(top.row());
            });
  }
  row_ = nullptr;
  index_ = -1;
  relocate();
  emit changed();
}

std::optional<ChatMessage> MessageRowTracker::message() const {
  return row_ ? std::optional<ChatMessage>(row_->message()) : std::nullopt;
}

QList<ChatMessage> MessageRowTracker::upToRow() const {
  if (!model_ || index_ < 0) return {};
  return model_->records().mid(0, index_ + 1);
}

// Rows came, went or moved: the followed row may stand elsewhere, or the
// rows before it may differ.
void MessageRowTracker::relocate() {
  const qsizetype index = model_ && !key_.isEmpty() ? model_->indexOf(key_) : -1;
  MessageRow* row = model_ ? model_->rowAt(index) : nullptr;
  if (row == row_ && index == index_) return;
  row_ = row;
  index_ = index;
  emit changed();
}

// The first changed row is enough to decide: with index_ at 5, a change starting at row 3 is
// reported and one starting at row 6 is not.
void MessageRowTracker::rowsChangedFrom(int first) {
  if (index_ >= 0 && first <= index_) emit changed();
}

}  // namespace tavro

#include "moc_message_row_tracker.cpp"
