/*
 * Keeps one text selection running across the separate message views of a list. A point of the
 * view becomes an end, made of a message key, a text index and a position; the anchor stays where
 * the selection began and the focus moves. Each change of the ends finishes in apply(), which
 * orders them through span(), highlights the views there are and remembers their parts in parts_.
 * Ends hold keys rather than rows, so the selection stays on its messages when rows shift.
 * selectedText() fills in messages without a view from the model or from parts_.
 */
#include "chat_screen/message_selection_controller.h"

#include <QAbstractItemModel>
#include <map>

#include "chat/message_list_model.h"
#include "markdown/markdown_document.h"
#include "markdown/span_layout.h"
#include "models/answer.h"
#include "models/chat_message.h"
#include "markdown/message_selection_items.h"
#include "util/clipboard.h"

namespace tavro {

namespace items = selection_items;

namespace {

// Read as a property because Qt keeps the C++ class behind ListView private; null for a missing
// view or one without a content item.
QQuickItem* contentItemOf(QQuickItem* view) {
  return view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
}

int roleNamed(const QAbstractItemModel* model, const QByteArray& name) {
  const QHash<int, QByteArray> roles = model->roleNames();
  for (auto it = roles.begin(); it != roles.end(); ++it)
    if (it.value() == name) return it.key();
  return -1;
}

}  // namespace

MessageSelectionController::MessageSelectionController(QObject* parent) : QObject(parent) {}

void MessageSelectionController::setView(QQuickItem* view) {
  if (view == view_) return;
  view_ = view;
  emit viewChanged();
}

bool MessageSelectionController::hasSelection() const { return had_; }

// Null as well when the view's model is not a QAbstractItemModel, such as a plain number or list;
// callers take that as having no messages.
QAbstractItemModel* MessageSelectionController::model() const {
  return view_ ? qobject_cast<QAbstractItemModel*>(view_->property("model").value<QObject*>()) : nullptr;
}

// Searches from the last row back, so messages near the end are found soonest and the later row
// wins if a key occurs twice. -1 means that the message is not in the model, which span() takes as
// no selection.
int MessageSelectionController::rowOf(const QString& key) const {
  QAbstractItemModel* m = model();
  if (!m) return -1;
  const int role = roleNamed(m, "key");
  for (int row = m->rowCount() - 1; row >= 0; --row)
    if (m->data(m->index(row, 0), role).toString() == key) return row;
  return -1;
}

QString MessageSelectionController::keyAt(int row) const {
  QAbstractItemModel* m = model();
  return m ? m->data(m->index(row, 0), roleNamed(m, "key")).toString() : QString();
}

QHash<int, QQuickItem*> MessageSelectionController::delegates() const {
  QHash<int, QQuickItem*> out;
  QQuickItem* content = contentItemOf(view_);
  if (!content) return out;
  for (QQuickItem* child : content->childItems()) {
    const QVariant index = child->property("index");
    // The content item can have children that are not message views, so a child counts only with
    // both properties. Qt gives a delegate the index -1 once its row is removed, and such a view
    // must not enter the map.
    if (!index.isValid() || !child->property("key").isValid() || index.toInt() < 0) continue;
    out.insert(index.toInt(), child);
  }
  return out;
}

std::optional<MessageSelectionController::End> MessageSelectionController::endAt(const QPointF& point) const {
  QQuickItem* content = contentItemOf(view_);
  const QHash<int, QQuickItem*> views = delegates();
  if (!content || views.isEmpty()) return std::nullopt;
  // The hash has no order and child items need not be in row order, so the views are sorted by row
  // to find the topmost and the lowest.
  std::map<int, QQuickItem*> byRow;
  for (auto it = views.begin(); it != views.end(); ++it) byRow.emplace(it.key(), it.value());
  const QPointF at = view_->mapToItem(content, point);
  // Above the first view there is: its start; below the last: its end.
  QQuickItem* first = byRow.begin()->second;
  QQuickItem* last = byRow.rbegin()->second;
  if (at.y() < first->y()) return startOf(first->property("key").toString());
  QQuickItem* hit = nullptr;
  for (const auto& [row, item] : byRow)
    if (at.y() >= item->y() && at.y() < item->y() + item->height()) hit = item;
  if (!hit) return endOf(last->property("key").toString());

  const QString key = hit->property("key").toString();
  const QList<QQuickItem*> texts = items::textsOf(hit);
  const QPointF local = hit->mapFromItem(content, at);
  for (int i = 0; i < texts.size(); ++i) {
    const double top = texts[i]->mapToItem(hit, QPointF(0, 0)).y();
    // Reached when the point lies above this text but below the one before it. With texts at 0 to
    // 20 and 30 to 50, y 25 gives text 1 at position 0, y 40 a position inside text 1, and y 60
    // leaves the loop for the end of the last text.
    if (local.y() < top) return End{key, i, 0};
    if (local.y() < top + texts[i]->height())
      return End{key, i, items::positionAt(texts[i], texts[i]->mapFromItem(hit, local))};
  }
  return texts.isEmpty() ? startOf(key) : End{key, int(texts.size()) - 1, items::length(texts.last())};
}

// Compares row, then text, then position. An INT_MAX end sorts after any real position of the same
// message, so endOf() needs no lengths.
bool MessageSelectionController::before(const End& a, const End& b) const {
  const int ra = rowOf(a.key);
  const int rb = rowOf(b.key);
  if (ra != rb) return ra < rb;
  if (a.text != b.text) return a.text < b.text;
  return a.position < b.position;
}

// The stored anchor and focus keep the order of the drag; only the returned copy is put in message
// order, so dragging upwards past the anchor and back works.
std::optional<MessageSelectionController::Span> MessageSelectionController::span() const {
  if (!anchor_ || !focus_) return std::nullopt;
  Span out{*anchor_, *focus_, rowOf(anchor_->key), rowOf(focus_->key)};
  // An end whose message is gone (another conversation, a removed message) selects nothing.
  if (out.firstRow < 0 || out.lastRow < 0) return std::nullopt;
  if (before(out.last, out.first)) {
    std::swap(out.first, out.last);
    std::swap(out.firstRow, out.lastRow);
  }
  return out;
}

// Only the two end rows are cut; rows between them give their full length. With first at text 1,
// position 4 and last at text 2, position 3 of the same row, and texts of length 10, text 0 gives
// {0, 0}, text 1 {4, 10} and text 2 {0, 3}. Positions are capped by the length, which turns
// INT_MAX into the text's end, and an empty range is reported as {0, 0}.
std::pair<int, int> MessageSelectionController::rangeIn(int row, int text, int length, const Span& span) {
  if (row < span.firstRow || row > span.lastRow) return {0, 0};
  int start = 0;
  int end = length;
  if (row == span.firstRow) {
    if (text < span.first.text) return {0, 0};
    if (text == span.first.text) start = std::min(span.first.position, length);
  }
  if (row == span.lastRow) {
    if (text > span.last.text) return {0, 0};
    if (text == span.last.text) end = std::min(span.last.position, length);
  }
  return start < end ? std::pair{start, end} : std::pair{0, 0};
}

QString MessageSelectionController::partOf(QQuickItem* delegate, int row, const Span& span) {
  QStringList lines;
  const QList<QQuickItem*> texts = items::textsOf(delegate);
  for (int i = 0; i < texts.size(); ++i) {
    const auto [start, end] = rangeIn(row, i, items::length(texts[i]), span);
    if (start < end) lines << items::textBetween(texts[i], start, end);
  }
  return lines.join(QLatin1Char('\n'));
}

QString MessageSelectionController::wholeTextOf(int row) const {
  QAbstractItemModel* m = model();
  if (!m) return {};
  const auto* messages = qobject_cast<const MessageListModel*>(m);
  const MessageRow* entry = messages ? messages->rowAt(row) : nullptr;
  if (!entry) return m->data(m->index(row, 0), roleNamed(m, "content")).toString();
  const ChatMessage& message = entry->message();
  // A user's message is taken as written; an answer is markdown, so its prose is turned into
  // selectable text first.
  return message.isUser() ? message.content() : markdownSelectableText(answerOf(message)->prose());
}

// Runs over every present view, also those outside the selection, because a view that was
// highlighted before must be reset with the range {0, 0}. Without a valid span the ends are
// dropped too, so a later refresh() does nothing until a new selection starts.
void MessageSelectionController::apply() {
  const bool had = had_;
  had_ = false;
  const std::optional<Span> current = span();
  if (!current) {
    anchor_ = focus_ = std::nullopt;
    parts_.clear();
  }
  const QHash<int, QQuickItem*> views = delegates();
  for (auto it = views.begin(); it != views.end(); ++it) {
    QStringList lines;
    const QList<QQuickItem*> texts = items::textsOf(it.value());
    for (int i = 0; i < texts.size(); ++i) {
      const auto [start, end] = current ? rangeIn(it.key(), i, items::length(texts[i]), *current) : std::pair{0, 0};
      items::select(texts[i], start, end);
      if (start < end) lines << items::textBetween(texts[i], start, end);
    }
    if (current && it.key() >= current->firstRow && it.key() <= current->lastRow)
      parts_.insert(it.value()->property("key").toString(), lines.join(QLatin1Char('\n')));
  }
  if (current) {
    // Messages between the ends that have no view now are selected whole.
    had_ = current->lastRow > current->firstRow;
    for (const QString& part : std::as_const(parts_))
      if (!part.isEmpty()) had_ = true;
  }
  // A selection that moves while hasSelection stays true must be announced as well, hence the
  // second condition.
  if (had != had_ || current) emit selectionChanged();
}

void MessageSelectionController::press(qreal x, qreal y) {
  parts_.clear();
  // Both ends on one point make an empty range, so apply() removes the former highlight and
  // selects nothing yet.
  anchor_ = focus_ = endAt(QPointF(x, y));
  apply();
}

void MessageSelectionController::extend(qreal x, qreal y) {
  if (!anchor_) {
    press(x, y);
    return;
  }
  if (const std::optional<End> end = endAt(QPointF(x, y))) focus_ = end;
  apply();
}

void MessageSelectionController::selectWordAt(qreal x, qreal y) {
  const std::optional<End> at = endAt(QPointF(x, y));
  if (!at) return;
  const QList<QQuickItem*> texts = items::textsOf(delegates().value(rowOf(at->key)));
  // A point below the last view gives the text index INT_MAX, and a message without texts gives an
  // index outside the empty list; neither has a word to select.
  if (at->text < 0 || at->text >= texts.size()) return;
  QQuickItem* text = texts[at->text];
  const auto [start, end] = wordRangeAt(items::textBetween(text, 0, items::length(text)), at->position);
  parts_.clear();
  anchor_ = End{at->key, at->text, start};
  focus_ = End{at->key, at->text, end};
  apply();
}

void MessageSelectionController::selectAll() {
  QAbstractItemModel* m = model();
  if (!m || m->rowCount() == 0) return;
  parts_.clear();
  anchor_ = startOf(keyAt(0));
  // endOf() is needed here and not a measured position, since the last message may have no view;
  // selectedText() recognises INT_MAX as reaching the message's end.
  focus_ = endOf(keyAt(m->rowCount() - 1));
  apply();
}

void MessageSelectionController::clear() {
  anchor_ = focus_ = std::nullopt;
  apply();
}

void MessageSelectionController::refresh() {
  if (anchor_) apply();
}

QString MessageSelectionController::selectedText() {
  const std::optional<Span> current = span();
  if (!current) return {};
  const bool fromStart = current->first.text == 0 && current->first.position == 0;
  const bool toEnd = current->last.text == INT_MAX;
  const QHash<int, QQuickItem*> views = delegates();
  QStringList out;
  for (int row = current->firstRow; row <= current->lastRow; ++row) {
    QString part;
    // A present view is read directly. Without one, a message is taken whole from the model if the
    // selection covers it fully; an end message cut in the middle has just the part remembered in
    // parts_. For rows 3 to 7 starting at position 5, a scrolled-away row 5 comes from the model
    // and a scrolled-away row 3 from parts_.
    if (QQuickItem* view = views.value(row)) {
      part = partOf(view, row, *current);
    } else if ((row > current->firstRow || fromStart) && (row < current->lastRow || toEnd)) {
      part = wholeTextOf(row);
    } else {
      part = parts_.value(keyAt(row));
    }
    if (!part.isEmpty()) out << part;
  }
  return out.join(QStringLiteral("\n\n"));
}

bool MessageSelectionController::copy() {
  const QString text = selectedText();
  return !text.isEmpty() && copyToClipboard(text);
}

}  // namespace tavro

#include "moc_message_selection_controller.cpp"
