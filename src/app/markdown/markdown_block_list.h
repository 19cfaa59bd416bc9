#pragma once
// QML "MarkdownBlockList": stacks one delegate per row of a list model, like a
// Column with a Repeater, but a row that changes height moves only the rows
// below it (a streamed reply grows at its end, so that is one row), and only
// rows near the visible part of an enclosing view have a delegate: the others
// are built as they scroll in and dropped as they scroll out, taking their
// last measured height (or the mean of the rows measured so far) meanwhile.
// Rows are built in slices: those in sight take at most a few milliseconds
// of a frame (at least one row), the rest follow in the next frames, so a
// jump into a long reply never holds a frame for all the rows it shows.
// Delegates take their model roles as properties of the same names; a role
// change writes only that property. While rows keep coming, the script
// engine collects the garbage they leave right after a frame is handed over.

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace tavro {

/// Milliseconds of a steady clock, pacing the collections asked for by rows
/// built; tests replace it.
extern std::function<qint64()> collectionClockMs;

class MarkdownBlockList : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QAbstractItemModel* model READ model WRITE setModel NOTIFY modelChanged)
  Q_PROPERTY(QQmlComponent* delegate READ delegate WRITE setDelegate NOTIFY delegateChanged)
  /// The view that scrolls this list (a Flickable or ListView), or null when
  /// everything counts as visible.
  Q_PROPERTY(QQuickItem* viewport READ viewport WRITE setViewport NOTIFY viewportChanged)
  /// Rows closer than this to the visible part have a delegate.
  Q_PROPERTY(double cacheMargin READ cacheMargin WRITE setCacheMargin NOTIFY cacheMarginChanged)
  /// Rows of the margin are built ahead of a scroll. Off while the model
  /// still arrives in steps: a view that follows its end then moves by a
  /// step's rows each frame, past any margin built for it.
  Q_PROPERTY(bool buildsMargin READ buildsMargin WRITE setBuildsMargin NOTIFY buildsMarginChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  explicit MarkdownBlockList(QQuickItem* parent = nullptr);
  ~MarkdownBlockList() override;

  QAbstractItemModel* model() const { return model_; }
  void setModel(QAbstractItemModel* model);
  QQmlComponent* delegate() const { return delegate_; }
  void setDelegate(QQmlComponent* delegate);
  QQuickItem* viewport() const { return viewport_; }
  void setViewport(QQuickItem* viewport);
  double cacheMargin() const { return cacheMargin_; }
  void setCacheMargin(double margin);
  bool buildsMargin() const { return buildsMargin_; }
  void setBuildsMargin(bool builds);
  int count() const { return int(rows_.size()); }

  /// The row's delegate, or null while it has none.
  Q_INVOKABLE QQuickItem* itemAt(int row) const;
  /// Rows with a delegate now (for tests and the benchmark).
  int builtCount() const;

  /// Rows built for this long without a pause of a second ask the script
  /// engine to collect its garbage after the frame that shows them, at most
  /// once a second.
  static constexpr int kCollectAfterMs = 2000;
  static constexpr int kCollectEveryMs = 1000;

 signals:
  void modelChanged();
  void delegateChanged();
  void viewportChanged();
  void cacheMarginChanged();
  void buildsMarginChanged();
  void countChanged();

 protected:
  void componentComplete() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void updatePolish() override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;

 private slots:
  void updateRows();
  void viewportMoved();

 private:
  struct Row {
    QQuickItem* item = nullptr;
    double y = 0;
    double height = 0;
    bool measured = false;
  };

  void rebuild();
  void clear();
  QQuickItem* create(int row);
  void drop(Row& row);
  void insertRows(int first, int last);
  void removeRows(int first, int last);
  void changeRows(int first, int last, const QList<int>& roles);
  void heightChangedOf(QQuickItem* item);
  int measure(int row);
  double heightOf(const Row& row) const;
  /// Places rows from `row` on, then builds and drops rows for the new range.
  void placeFrom(int row);
  void place(int row);
  QRectF visibleArea() const;
  void collectAfterFrame();

  QPointer<QAbstractItemModel> model_;
  QPointer<QQmlComponent> delegate_;
  QPointer<QQuickItem> viewport_;
  QList<QMetaObject::Connection> modelConnections_;
  QList<QMetaObject::Connection> viewportConnections_;
  double cacheMargin_ = 800;
  bool buildsMargin_ = true;
  std::vector<Row> rows_;
  // Rows that have a delegate: [builtFirst_, builtLast_].
  int builtFirst_ = 0;
  int builtLast_ = -1;
  // Height changes met while rows are being built are placed once, after.
  // Rows of the margin (not in sight) built per turn of the event loop.
  static constexpr int kMarginBuildsPerTurn = 6;
  // Time rows in sight may take in one frame.
  static constexpr int kSightBuildMs = 8;
  QTimer more_;
  // Rows in sight wait for the next frame.
  bool nextFrame_ = false;
  QMetaObject::Connection frames_;
  // Since this frame began, and the rows in sight built in it.
  QElapsedTimer frameClock_;
  int builtThisFrame_ = 0;
  bool building_ = false;
  bool updating_ = false;
  bool again_ = false;
  int placeFrom_ = -1;
  // For rows never measured: the mean of the first ones that were.
  double measuredSum_ = 0;
  int measuredCount_ = 0;
};

}  // namespace tavro
