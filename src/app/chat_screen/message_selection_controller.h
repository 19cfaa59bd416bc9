#pragma once
// One text selection over the whole message list (QML element). Qt Quick has
// no selection across items, so the list's press-drag comes here: each end is
// a message (by key), one of its selectable texts and a position in it. Every
// message view between the two ends shows its part; views made again after
// scrolling show theirs on `refresh`. The copied text joins the parts in
// message order with a blank line between messages.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <climits>
#include <optional>
#include <utility>

class QAbstractItemModel;

namespace tavro {

class MessageSelectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The ListView of message views (delegates with a "key" and an "index").
  Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
  /// Some text is selected.
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)

 public:
  explicit MessageSelectionController(QObject* parent = nullptr);

  QQuickItem* view() const { return view_; }
  void setView(QQuickItem* view);
  bool hasSelection() const;

  /// Starts a selection at a point of the view (nothing selected yet).
  Q_INVOKABLE void press(qreal x, qreal y);
  /// Moves the selection's moving end to a point of the view.
  Q_INVOKABLE void extend(qreal x, qreal y);
  /// Selects the word under a point of the view.
  Q_INVOKABLE void selectWordAt(qreal x, qreal y);
  /// Selects the text of every message, shown or not.
  Q_INVOKABLE void selectAll();
  Q_INVOKABLE void clear();
  /// The selected text; empty when nothing is selected.
  Q_INVOKABLE QString selectedText();
  /// Copies the selection through the clipboard slot; false (and nothing
  /// copied) when nothing is selected.
  Q_INVOKABLE bool copy();
  /// Shows the selection again on the message views there are now.
  Q_INVOKABLE void refresh();

 signals:
  void viewChanged();
  void selectionChanged();

 private:
  /// One end: a message, its n-th selectable text, a position in it.
  struct End {
    QString key;
    int text = 0;
    int position = 0;
  };
  static End startOf(const QString& key) { return {key, 0, 0}; }
  static End endOf(const QString& key) { return {key, INT_MAX, INT_MAX}; }

  QAbstractItemModel* model() const;
  int rowOf(const QString& key) const;
  QString keyAt(int row) const;
  /// The message views there are now, by row.
  QHash<int, QQuickItem*> delegates() const;
  std::optional<End> endAt(const QPointF& point) const;
  bool before(const End& a, const End& b) const;
  /// The selection in order, with the rows of its ends.
  struct Span {
    End first;
    End last;
    int firstRow = -1;
    int lastRow = -1;
  };
  std::optional<Span> span() const;
  /// [start, end) of one text of the message at `row` under a selection.
  static std::pair<int, int> rangeIn(int row, int text, int length, const Span& span);
  static QString partOf(QQuickItem* delegate, int row, const Span& span);
  QString wholeTextOf(int row) const;
  void apply();

  QPointer<QQuickItem> view_;
  std::optional<End> anchor_;
  std::optional<End> focus_;
  /// The selected part of messages whose views were seen, for those gone since.
  QHash<QString, QString> parts_;
  bool had_ = false;
};

}  // namespace tavro
