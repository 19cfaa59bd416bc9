#include "markdown/markdown_block_list.h"

#include <QAbstractItemModel>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <algorithm>

namespace tavro {

MarkdownBlockList::MarkdownBlockList(QQuickItem* parent) : QQuickItem(parent) {}

MarkdownBlockList::~MarkdownBlockList() { clear(); }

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
                                          metaObject()->method(metaObject()->indexOfSlot("updateCulling()"))));
    }
  }
  updateCulling();
  emit viewportChanged();
}

void MarkdownBlockList::setCacheMargin(double margin) {
  if (margin == cacheMargin_) return;
  cacheMargin_ = margin;
  updateCulling();
  emit cacheMarginChanged();
}

QQuickItem* MarkdownBlockList::itemAt(int row) const {
  return row >= 0 && row < int(rows_.size()) ? rows_[row].item : nullptr;
}

int MarkdownBlockList::culledCount() const {
  return int(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.culled; }));
}

void MarkdownBlockList::componentComplete() {
  QQuickItem::componentComplete();
  rebuild();
}

void MarkdownBlockList::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.width() != oldGeometry.width()) {
    for (Row& row : rows_) row.item->setWidth(newGeometry.width());
  }
  if (newGeometry.topLeft() != oldGeometry.topLeft()) updateCulling();
}

void MarkdownBlockList::clear() {
  for (Row& row : rows_) {
    row.item->disconnect(this);
    row.item->setParentItem(nullptr);
    row.item->deleteLater();
  }
  rows_.clear();
  shownFirst_ = 0;
  shownLast_ = -1;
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
  delegate_->completeCreate();
  connect(item, &QQuickItem::heightChanged, this, [this, item] { heightChangedOf(item); });
  return item;
}

void MarkdownBlockList::insertRows(int first, int last) {
  if (!isComponentComplete() || !delegate_ || !model_) return;
  std::vector<Row> made;
  for (int row = first; row <= last; ++row) {
    if (QQuickItem* item = create(row)) made.push_back(Row{item, false});
  }
  if (made.empty()) return;
  const int added = int(made.size());
  rows_.insert(rows_.begin() + first, made.begin(), made.end());
  if (first <= shownFirst_) shownFirst_ += added;
  if (first <= shownLast_) shownLast_ += added;
  placeFrom(first);
  // New rows outside the shown range start culled.
  for (int i = first; i < first + added; ++i) {
    if (i < shownFirst_ || i > shownLast_) setCulled(rows_[i], true);
  }
  emit countChanged();
}

void MarkdownBlockList::removeRows(int first, int last) {
  if (first < 0 || last >= int(rows_.size())) return;
  for (int i = first; i <= last; ++i) {
    rows_[i].item->disconnect(this);
    rows_[i].item->setParentItem(nullptr);
    rows_[i].item->deleteLater();
  }
  rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
  // Rare (a rewritten reply): every row's state is checked again.
  shownFirst_ = 0;
  shownLast_ = int(rows_.size()) - 1;
  placeFrom(first);
  emit countChanged();
}

void MarkdownBlockList::changeRows(int first, int last, const QList<int>& roles) {
  if (!model_) return;
  const QHash<int, QByteArray> names = model_->roleNames();
  for (int row = first; row <= last && row < int(rows_.size()); ++row) {
    const QModelIndex index = model_->index(row, 0);
    const QList<int> changed = roles.isEmpty() ? names.keys() : roles;
    for (int role : changed) {
      const QByteArray name = names.value(role);
      if (name.isEmpty() || rows_[row].item->metaObject()->indexOfProperty(name.constData()) < 0) continue;
      QQmlProperty(rows_[row].item, QString::fromUtf8(name)).write(model_->data(index, role));
    }
  }
}

void MarkdownBlockList::heightChangedOf(QQuickItem* item) {
  // Streamed text changes the last rows: look from the end.
  for (int i = int(rows_.size()) - 1; i >= 0; --i) {
    if (rows_[i].item != item) continue;
    placeFrom(i + 1);
    return;
  }
}

void MarkdownBlockList::placeFrom(int row) {
  double y = row > 0 ? rows_[row - 1].item->y() + rows_[row - 1].item->height() : 0;
  for (int i = row; i < int(rows_.size()); ++i) {
    rows_[i].item->setY(y);
    y += rows_[i].item->height();
  }
  setImplicitHeight(rows_.empty() ? 0 : rows_.back().item->y() + rows_.back().item->height());
  updateCulling();
}

QRectF MarkdownBlockList::visibleArea() const {
  if (!viewport_) return QRectF();
  const QRectF area = mapRectFromItem(viewport_, viewport_->boundingRect());
  return area.adjusted(0, -cacheMargin_, 0, cacheMargin_);
}

void MarkdownBlockList::setCulled(Row& row, bool culled) {
  if (row.culled == culled) return;
  row.culled = culled;
  // Hidden, the row leaves the rendered scene; told, its drawings let go of
  // their textures (paint nodes are still updated while hidden).
  if (row.item->metaObject()->indexOfProperty("culled") >= 0) row.item->setProperty("culled", culled);
  row.item->setVisible(!culled);
}

void MarkdownBlockList::updateCulling() {
  const int n = int(rows_.size());
  if (n == 0) return;
  int first = 0;
  int last = n - 1;
  const QRectF area = visibleArea();
  if (area.isValid()) {
    // Rows are in order of y: the first row that ends below the top, and the
    // last that starts above the bottom.
    auto bottomOf = [](const Row& r) { return r.item->y() + r.item->height(); };
    first = int(std::partition_point(rows_.begin(), rows_.end(),
                                     [&](const Row& r) { return bottomOf(r) < area.top(); }) -
                rows_.begin());
    last = int(std::partition_point(rows_.begin(), rows_.end(),
                                    [&](const Row& r) { return r.item->y() <= area.bottom(); }) -
               rows_.begin()) -
           1;
  }
  // Only rows of the old and new ranges can change state.
  const int oldFirst = std::clamp(shownFirst_, 0, n);
  const int oldLast = std::clamp(shownLast_, -1, n - 1);
  for (int i = oldFirst; i <= oldLast; ++i) {
    if (i < first || i > last) setCulled(rows_[i], true);
  }
  for (int i = first; i <= last; ++i) setCulled(rows_[i], false);
  shownFirst_ = first;
  shownLast_ = last;
}

}  // namespace tavro
