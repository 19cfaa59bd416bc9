#include "markdown/markdown_block_list.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>
#include <algorithm>
#include <utility>

namespace tavro {

namespace {

qint64 steadyMs() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}

// The script engine's collections asked for by rows built, process-wide:
// there is one engine. A request whose window never drew again gives way to
// the next.
struct CollectionPacing {
  qint64 spellStart = -1;  // rows built since then without a pause
  qint64 lastRow = -1;
  qint64 asked = -1;
  QMetaObject::Connection pending;
};

CollectionPacing& collectionPacing() {
  static CollectionPacing pacing;
  return pacing;
}

}  // namespace

std::function<qint64()> collectionClockMs = steadyMs;

MarkdownBlockList::MarkdownBlockList(QQuickItem* parent) : QQuickItem(parent) {
  more_.setSingleShot(true);
  more_.setInterval(0);
  connect(&more_, &QTimer::timeout, this, &MarkdownBlockList::updateRows);
}

MarkdownBlockList::~MarkdownBlockList() {
  QObject::disconnect(frames_);
  clear();
}

// Rows in sight left for the next frame are built as it begins, before its
// layout, so that each frame takes its slice.
void MarkdownBlockList::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  if (change != ItemSceneChange) return;
  QObject::disconnect(frames_);
  if (!data.window) return;
  frames_ = connect(data.window, &QQuickWindow::afterAnimating, this, [this] {
    frameClock_.start();
    builtThisFrame_ = 0;
    if (std::exchange(nextFrame_, false)) updateRows();
  });
}

// Views made and dropped leave the script engine's garbage, which it collects
// when an allocation finds its heap full: often in the middle of the next
// views, just before a frame is handed over, which then waits for the whole
// collection (over 10 ms on a full chat screen). While rows keep coming (a
// reply streaming, a long scroll) the collection is asked for right after a
// frame was handed to the drawing thread: it runs while that frame is drawn,
// and leaves room for the views of the next second. A short spell (a reply
// opened) keeps the main thread busy up to each frame, so its garbage is
// left to the engine: a collection then would only lengthen a frame.
void MarkdownBlockList::collectAfterFrame() {
  QQuickWindow* shown = window();
  QQmlEngine* engine = qmlEngine(this);
  if (!shown || !engine || !collectionClockMs) return;
  CollectionPacing& pacing = collectionPacing();
  const qint64 now = collectionClockMs();
  if (pacing.lastRow < 0 || now - pacing.lastRow > kCollectEveryMs) pacing.spellStart = now;
  pacing.lastRow = now;
  if (now - pacing.spellStart < kCollectAfterMs) return;
  if (pacing.asked >= 0 && now - pacing.asked < kCollectEveryMs) return;
  QObject::disconnect(pacing.pending);
  pacing.asked = now;
  pacing.pending = connect(
      shown, &QQuickWindow::afterSynchronizing, engine, [engine] { engine->collectGarbage(); },
      Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void MarkdownBlockList::setModel(QAbstractItemModel* model) {
  if (model == model_) return;
  for (const auto& c : modelConnections_) disconnect(c);
  modelConnections_.clear();
  model_ = model;
  if (model_) {
    modelConnections_ = {
        connect(model_, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                  if (!parent.isValid()) insertRows(first, last);
                }),
        connect(model_, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex& parent, int first, int last) {
                  if (!parent.isValid()) removeRows(first, last);
                }),
        connect(model_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                  changeRows(a.row(), b.row(), roles);
                }),
        connect(model_, &QAbstractItemModel::modelReset, this, &MarkdownBlockList::rebuild),
        connect(model_, &QAbstractItemModel::layoutChanged, this, &MarkdownBlockList::rebuild),
        connect(model_, &QAbstractItemModel::rowsMoved, this, &MarkdownBlockList::rebuild),
    };
  }
  rebuild();
  emit modelChanged();
}

void MarkdownBlockList::setDelegate(QQmlComponent* delegate) {
  if (delegate == delegate_) return;
  delegate_ = delegate;
  rebuild();
  emit delegateChanged();
}

void MarkdownBlockList::setViewport(QQuickItem* viewport) {
  if (viewport == viewport_) return;
  for (const auto& c : viewportConnections_) disconnect(c);
  viewportConnections_.clear();
  viewport_ = viewport;
  if (viewport_) {
    // A Flickable moves its content; any item may change size.
    const QMetaObject* meta = viewport_->metaObject();
    for (const char* signal : {"contentYChanged()", "contentXChanged()", "heightChanged()", "widthChanged()"}) {
      const int index = meta->indexOfSignal(signal);
      if (index < 0) continue;
      viewportConnections_.append(connect(viewport_, meta->method(index), this,
                                          metaObject()->method(metaObject()->indexOfSlot("viewportMoved()"))));
    }
  }
  updateRows();
  emit viewportChanged();
}

void MarkdownBlockList::setCacheMargin(double margin) {
  if (margin == cacheMargin_) return;
  cacheMargin_ = margin;
  updateRows();
  emit cacheMarginChanged();
}

void MarkdownBlockList::setBuildsMargin(bool builds) {
  if (builds == buildsMargin_) return;
  buildsMargin_ = builds;
  updateRows();
  emit buildsMarginChanged();
}

QQuickItem* MarkdownBlockList::itemAt(int row) const {
  return row >= 0 && row < int(rows_.size()) ? rows_[row].item : nullptr;
}

int MarkdownBlockList::builtCount() const {
  return int(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.item != nullptr; }));
}

void MarkdownBlockList::componentComplete() {
  QQuickItem::componentComplete();
  rebuild();
}

void MarkdownBlockList::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.width() != oldGeometry.width()) {
    // Heights measured at another width no longer hold; the rows are placed
    // once, after the built ones took the new width.
    building_ = true;
    for (Row& row : rows_) {
      if (row.item) {
        row.item->setWidth(newGeometry.width());
      } else {
        row.measured = false;
      }
    }
    building_ = false;
    placeFrom_ = -1;
    placeFrom(0);
  } else if (newGeometry.topLeft() != oldGeometry.topLeft()) {
    viewportMoved();
  }
}

// Rows are built before the next frame, not while the move is signalled:
// that may be inside a binding on our height, which building changes.
void MarkdownBlockList::viewportMoved() { polish(); }

void MarkdownBlockList::updatePolish() { updateRows(); }

void MarkdownBlockList::drop(Row& row) {
  if (!row.item) return;
  row.item->disconnect(this);
  row.item->setParentItem(nullptr);
  row.item->deleteLater();
  row.item = nullptr;
}

void MarkdownBlockList::clear() {
  for (Row& row : rows_) drop(row);
  rows_.clear();
  builtFirst_ = 0;
  builtLast_ = -1;
  placeFrom_ = -1;
  measuredSum_ = 0;
  measuredCount_ = 0;
}

void MarkdownBlockList::rebuild() {
  if (!isComponentComplete()) return;
  const int before = count();
  clear();
  if (model_ && delegate_ && model_->rowCount() > 0) {
    insertRows(0, model_->rowCount() - 1);
  } else {
    setImplicitHeight(0);
  }
  if (before != count()) emit countChanged();
}

QQuickItem* MarkdownBlockList::create(int row) {
  QQmlContext* context = delegate_->creationContext() ? delegate_->creationContext() : qmlContext(this);
  // A message view the list has let go of (its context gone, the item
  // deleted later) builds nothing more.
  if (!context || !context->isValid()) return nullptr;
  QObject* object = delegate_->beginCreate(context);
  auto* item = qobject_cast<QQuickItem*>(object);
  if (!item) {  // the delegate must be an Item
    delete object;
    return nullptr;
  }
  // Roles go to the delegate's properties of the same names.
  QVariantMap initial;
  const QModelIndex index = model_->index(row, 0);
  const QHash<int, QByteArray> names = model_->roleNames();
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (item->metaObject()->indexOfProperty(it.value().constData()) < 0) continue;
    initial.insert(QString::fromUtf8(it.value()), model_->data(index, it.key()));
  }
  // The list deletes its rows (later), also those itemAt handed to QML.
  QJSEngine::setObjectOwnership(item, QJSEngine::CppOwnership);
  delegate_->setInitialProperties(item, initial);
  item->setParentItem(this);
  item->setWidth(width());
  item->setY(rows_[row].y);
  delegate_->completeCreate();
  connect(item, &QQuickItem::heightChanged, this, [this, item] { heightChangedOf(item); });
  collectAfterFrame();
  return item;
}

void MarkdownBlockList::insertRows(int first, int last) {
  if (!isComponentComplete() || !delegate_ || !model_ || first < 0 || first > int(rows_.size())) return;
  rows_.insert(rows_.begin() + first, std::size_t(last - first + 1), Row{});
  if (first <= builtFirst_ && builtFirst_ <= builtLast_) builtFirst_ += last - first + 1;
  if (first <= builtLast_) builtLast_ += last - first + 1;
  placeFrom(first);
  emit countChanged();
}

void MarkdownBlockList::removeRows(int first, int last) {
  if (first < 0 || last >= int(rows_.size())) return;
  for (int i = first; i <= last; ++i) drop(rows_[i]);
  rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
  // Rare (a rewritten reply): the built range is found again.
  builtFirst_ = 0;
  builtLast_ = int(rows_.size()) - 1;
  placeFrom(first);
  emit countChanged();
}

void MarkdownBlockList::changeRows(int first, int last, const QList<int>& roles) {
  if (!model_) return;
  const QHash<int, QByteArray> names = model_->roleNames();
  for (int row = first; row <= last && row < int(rows_.size()); ++row) {
    if (!rows_[row].item) {
      rows_[row].measured = false;
      continue;
    }
    const QModelIndex index = model_->index(row, 0);
    const QList<int> changed = roles.isEmpty() ? names.keys() : roles;
    for (int role : changed) {
      const QByteArray name = names.value(role);
      if (name.isEmpty() || rows_[row].item->metaObject()->indexOfProperty(name.constData()) < 0) continue;
      QQmlProperty(rows_[row].item, QString::fromUtf8(name)).write(model_->data(index, role));
    }
  }
}

// Returns the first row whose place changed.
int MarkdownBlockList::measure(int i) {
  Row& row = rows_[i];
  row.height = row.item->height();
  const bool first = !row.measured;
  row.measured = true;
  // The estimate settles after the first rows, so far rows do not keep
  // moving; while it changes, every row is placed again.
  if (first && measuredCount_ < 64) {
    measuredSum_ += row.height;
    ++measuredCount_;
    return 0;
  }
  return i + 1;
}

double MarkdownBlockList::heightOf(const Row& row) const {
  if (row.measured) return row.height;
  return measuredCount_ > 0 ? measuredSum_ / measuredCount_ : 40;
}

void MarkdownBlockList::heightChangedOf(QQuickItem* item) {
  // Only built rows have items; streamed text changes the last: look from the end.
  const int last = std::min(builtLast_, int(rows_.size()) - 1);
  for (int i = last; i >= std::max(builtFirst_, 0); --i) {
    if (rows_[i].item != item) continue;
    placeFrom(measure(i));
    return;
  }
}

void MarkdownBlockList::placeFrom(int row) {
  if (building_) {
    placeFrom_ = placeFrom_ < 0 ? row : std::min(placeFrom_, row);
    return;
  }
  place(row);
  updateRows();
}

void MarkdownBlockList::place(int row) {
  row = std::clamp(row, 0, int(rows_.size()));
  double y = row > 0 ? rows_[row - 1].y + heightOf(rows_[row - 1]) : 0;
  for (int i = row; i < int(rows_.size()); ++i) {
    Row& r = rows_[i];
    r.y = y;
    if (r.item) r.item->setY(y);
    y += heightOf(r);
  }
  setImplicitHeight(y);
}

QRectF MarkdownBlockList::visibleArea() const {
  if (!viewport_) return QRectF();
  const QRectF area = mapRectFromItem(viewport_, viewport_->boundingRect());
  return area.adjusted(0, -cacheMargin_, 0, cacheMargin_);
}

void MarkdownBlockList::updateRows() {
  if (building_ || !delegate_ || !model_) return;
  if (updating_) {  // the viewport moved while rows were placed
    again_ = true;
    return;
  }
  updating_ = true;
  bool sightLeft = false;
  // Built rows may turn out taller or shorter than estimated, which moves the
  // range: a few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    again_ = false;
    const int n = int(rows_.size());
    if (n == 0) break;
    int first = 0;
    int last = n - 1;
    const QRectF area = visibleArea();
    // A viewport not laid out yet (no width) still bounds the rows by its
    // height: building every row of a long text for it would stop a frame.
    if (viewport_) {
      // Rows are in order of y: the first row that ends below the top, and
      // the last that starts above the bottom.
      first = int(std::partition_point(rows_.begin(), rows_.end(),
                                       [&](const Row& r) { return r.y + heightOf(r) < area.top(); }) -
                  rows_.begin());
      last = int(std::partition_point(rows_.begin(), rows_.end(), [&](const Row& r) { return r.y <= area.bottom(); }) -
                 rows_.begin()) -
             1;
    }
    // Only rows of the old and new ranges can change.
    const int oldFirst = std::clamp(builtFirst_, 0, n);
    const int oldLast = std::clamp(builtLast_, -1, n - 1);
    for (int i = oldFirst; i <= oldLast; ++i) {
      if (i < first || i > last) drop(rows_[i]);
    }
    // Rows in sight are built now; those in the margin a few per turn of
    // the event loop, nearest first, so that a jump does not stop a frame.
    int shownFirst = first;
    int shownLast = last;
    if (viewport_) {
      const double top = area.top() + cacheMargin_;
      const double bottom = area.bottom() - cacheMargin_;
      shownFirst = std::max(first, int(std::partition_point(rows_.begin(), rows_.end(), [&](const Row& r) {
                                         return r.y + heightOf(r) < top;
                                       }) - rows_.begin()));
      shownLast = std::min(last, int(std::partition_point(rows_.begin(), rows_.end(),
                                                          [&](const Row& r) { return r.y <= bottom; }) -
                                     rows_.begin()) - 1);
    }
    building_ = true;
    placeFrom_ = -1;
    int budget = kMarginBuildsPerTurn;
    bool deferred = false;
    auto build = [&](int i, bool shown) {
      if (rows_[i].item) return;
      if (!shown && !buildsMargin_) return;
      // The margin waits while rows in sight do.
      if (!shown && (sightLeft || budget-- <= 0)) {
        if (!sightLeft) deferred = true;
        return;
      }
      if (shown && builtThisFrame_ > 0 && frameClock_.isValid() && frameClock_.elapsed() >= kSightBuildMs) {
        sightLeft = true;
        return;
      }
      if (shown) ++builtThisFrame_;
      rows_[i].item = create(i);
      if (!rows_[i].item) return;
      const int from = measure(i);
      placeFrom_ = placeFrom_ < 0 ? from : std::min(placeFrom_, from);
    };
    for (int i = shownFirst; i <= shownLast; ++i) build(i, true);
    for (int d = 1; shownLast + d <= last || shownFirst - d >= first; ++d) {
      if (shownLast + d <= last) build(shownLast + d, false);
      if (shownFirst - d >= first) build(shownFirst - d, false);
    }
    if (deferred) more_.start();
    building_ = false;
    builtFirst_ = first;
    builtLast_ = last;
    const int from = std::exchange(placeFrom_, -1);
    if (from >= 0) place(from);
    if (from < 0 && !again_) break;
  }
  updating_ = false;
  if (sightLeft && window()) {
    nextFrame_ = true;
    window()->update();
  }
}

}  // namespace tavro

#include "moc_markdown_block_list.cpp"
