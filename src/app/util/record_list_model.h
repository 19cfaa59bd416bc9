#pragma once
// The base of every list that QML shows: a QAbstractListModel over immutable
// records, each known by a unique key. It changes row by row: inserting,
// replacing, removing and moving a record emit the matching row signals, and
// a replaced record emits one dataChanged for its row naming only the roles
// whose values differ. `assign` brings the whole list to a new state with the
// same row signals (a reload keeps the view's position and delegates);
// `reset` is for a list that starts over (another conversation).
//
// A subclass declares Q_OBJECT and its documented `enum Role` (from
// Qt::UserRole + 1), and implements `keyOf`, `roleNames` and `roleData`; it
// may compare records more cheaply in `changedRoles`. Lookups by key search
// from the end, where lists change most.

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace tavro {

template <class Record, class Key = QString>
class RecordListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : int(records_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    return roleData(records_.at(index.row()), role);
  }

  const QList<Record>& records() const { return records_; }
  qsizetype size() const { return records_.size(); }
  bool isEmpty() const { return records_.isEmpty(); }
  const Record& at(qsizetype row) const { return records_.at(row); }

  /// The row of the record with this key, or -1.
  qsizetype indexOf(const Key& key) const {
    for (qsizetype row = records_.size() - 1; row >= 0; --row)
      if (keyOf(records_.at(row)) == key) return row;
    return -1;
  }
  bool contains(const Key& key) const { return indexOf(key) >= 0; }
  std::optional<Record> find(const Key& key) const {
    const qsizetype row = indexOf(key);
    return row < 0 ? std::nullopt : std::optional<Record>(records_.at(row));
  }

  /// Inserts at `row` (clamped to the list). A record whose key is already
  /// present replaces that one where it stands instead, so keys stay unique.
  void insert(qsizetype row, Record record) {
    if (const qsizetype existing = indexOf(keyOf(record)); existing >= 0) {
      replaceAt(existing, std::move(record));
      return;
    }
    row = std::clamp<qsizetype>(row, 0, records_.size());
    beginInsertRows(QModelIndex(), int(row), int(row));
    records_.insert(row, std::move(record));
    endInsertRows();
  }
  void append(Record record) { insert(records_.size(), std::move(record)); }

  /// Replaces the record with the same key; false when there is none.
  bool replace(Record record) {
    const qsizetype row = indexOf(keyOf(record));
    if (row < 0) return false;
    replaceAt(row, std::move(record));
    return true;
  }

  /// Removes the record with this key; false when there is none.
  bool remove(const Key& key) {
    const qsizetype row = indexOf(key);
    if (row < 0) return false;
    beginRemoveRows(QModelIndex(), int(row), int(row));
    records_.removeAt(row);
    endRemoveRows();
    return true;
  }

  /// Moves the record with this key so that it stands at `row` (clamped);
  /// false when there is none.
  bool move(const Key& key, qsizetype row) {
    const qsizetype from = indexOf(key);
    if (from < 0) return false;
    moveRow(from, std::clamp<qsizetype>(row, 0, records_.size() - 1));
    return true;
  }

  /// Starts over with these records (later duplicates of a key dropped).
  void reset(QList<Record> records) {
    beginResetModel();
    records_ = withUniqueKeys(std::move(records));
    endResetModel();
  }

  /// Brings the list to these records row by row (later duplicates of a key
  /// dropped): rows whose key is gone are removed, kept ones are moved into
  /// place and replaced, new ones inserted. Never a reset.
  void assign(QList<Record> records) {
    records = withUniqueKeys(std::move(records));
    QSet<Key> wanted;
    for (const Record& record : records) wanted.insert(keyOf(record));
    for (qsizetype row = records_.size() - 1; row >= 0; --row) {
      if (wanted.contains(keyOf(records_.at(row)))) continue;
      beginRemoveRows(QModelIndex(), int(row), int(row));
      records_.removeAt(row);
      endRemoveRows();
    }
    for (qsizetype row = 0; row < records.size(); ++row) {
      const Key key = keyOf(records.at(row));
      // Rows before `row` are settled, so a kept record stands at or after it.
      qsizetype from = -1;
      for (qsizetype i = row; i < records_.size(); ++i)
        if (keyOf(records_.at(i)) == key) {
          from = i;
          break;
        }
      if (from < 0) {
        beginInsertRows(QModelIndex(), int(row), int(row));
        records_.insert(row, records.at(row));
        endInsertRows();
        continue;
      }
      moveRow(from, row);
      replaceAt(row, records.at(row));
    }
  }

 protected:
  // For a list whose keys follow from the rows (rows are only added or
  // dropped at its end), with no search by key.
  /// Replaces the record at `row`, which keeps its key.
  void replaceRow(qsizetype row, Record record) { replaceAt(row, std::move(record)); }
  /// Appends records whose keys are new, in one insertion.
  void appendNew(QList<Record> records) {
    if (records.isEmpty()) return;
    beginInsertRows(QModelIndex(), int(records_.size()), int(records_.size() + records.size() - 1));
    records_.append(std::move(records));
    endInsertRows();
  }
  /// Signals that these roles of every row read anew, the records unchanged
  /// (texts worded from the catalog, after a language switch).
  void rolesReread(const QList<int>& roles) {
    if (records_.isEmpty()) return;
    emit dataChanged(index(0), index(int(records_.size() - 1)), roles);
  }
  /// Removes the rows from `row` to the end, in one removal.
  void truncate(qsizetype row) {
    if (row >= records_.size()) return;
    beginRemoveRows(QModelIndex(), int(row), int(records_.size() - 1));
    records_.remove(row, records_.size() - row);
    endRemoveRows();
  }

  virtual Key keyOf(const Record& record) const = 0;
  /// The value of one role of a record (an invalid variant for an unknown role).
  virtual QVariant roleData(const Record& record, int role) const = 0;
  /// The roles whose values differ between two versions of a record. By
  /// default every role of roleNames() whose roleData differs.
  virtual QList<int> changedRoles(const Record& before, const Record& after) const {
    QList<int> roles;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
      if (roleData(before, it.key()) != roleData(after, it.key())) roles.append(it.key());
    std::sort(roles.begin(), roles.end());
    return roles;
  }

 private:
  void replaceAt(qsizetype row, Record record) {
    const QList<int> roles = changedRoles(records_.at(row), record);
    records_[row] = std::move(record);
    if (roles.isEmpty()) return;
    const QModelIndex at = index(int(row));
    emit dataChanged(at, at, roles);
  }

  void moveRow(qsizetype from, qsizetype to) {
    if (from == to) return;
    // Qt counts the destination before the move: one past it when moving down.
    beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to > from ? to + 1 : to));
    records_.move(from, to);
    endMoveRows();
  }

  QList<Record> withUniqueKeys(QList<Record> records) const {
    QSet<Key> seen;
    QList<Record> out;
    out.reserve(records.size());
    for (Record& record : records)
      if (!seen.contains(keyOf(record))) {
        seen.insert(keyOf(record));
        out.append(std::move(record));
      }
    return out;
  }

  QList<Record> records_;
};

}  // namespace tavro
