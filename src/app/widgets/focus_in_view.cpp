/*
 * Scrolls a view so that a control focused by keyboard stays visible. An event filter on the
 * window records whether a key or a pointer came last, and focusMoved uses that to decide whether
 * to follow the newly focused control. Later changes of the content height lead through
 * contentMoved to a queued recheck of the same control. Both paths end in keepInView, which
 * applies the position worked out by contentYShowing. The view is reached through property names,
 * as it is known here only as a QQuickItem.
 */
#include "widgets/focus_in_view.h"

#include <QEvent>
#include <QQuickWindow>
#include <algorithm>

namespace tavro {

FocusInView::FocusInView(QQuickItem* parent) : QQuickItem(parent) {}

QQuickItem* FocusInView::flickable() const { return flickable_ ? flickable_.data() : parentItem(); }

void FocusInView::setFlickable(QQuickItem* flickable) {
  if (flickable_ == flickable) return;
  flickable_ = flickable;
  watchContent();
  emit flickableChanged();
}

void FocusInView::setMargin(qreal margin) {
  if (qFuzzyCompare(margin_, margin)) return;
  margin_ = margin;
  emit marginChanged();
}

void FocusInView::itemChange(ItemChange change, const ItemChangeData& data) {
  if (change == ItemSceneChange) watch(data.window);
  // The parent stands in for an unset flickable, so a new parent can mean a different view to
  // watch.
  if (change == ItemParentHasChanged) watchContent();
  QQuickItem::itemChange(change, data);
}

void FocusInView::watch(QQuickWindow* window) {
  if (window_ == window) return;
  if (window_) window_->removeEventFilter(this);
  disconnect(focusConnection_);
  window_ = window;
  // Input seen in the previous window says nothing about focus changes in this one.
  keyboard_ = false;
  followed_ = nullptr;
  if (!window) return;
  window->installEventFilter(this);
  focusConnection_ = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::focusMoved);
}

// The filter sees a press before the window handles it, so keyboard_ is already right when that
// press moves the focus. Events are only observed here and passed on to the base class.
bool FocusInView::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      keyboard_ = true;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      keyboard_ = false;
      followed_ = nullptr;
      break;
    case QEvent::Wheel:
      // The wheel ends the following but leaves keyboard_ alone, so the next focus change can
      // still count as made by key.
      followed_ = nullptr;
      break;
    default:
      break;
  }
  return QQuickItem::eventFilter(watched, event);
}

qreal FocusInView::contentYShowing(QQuickItem* control) const {
  QQuickItem* view = flickable();
  if (!view || !control) return 0;
  const qreal contentY = view->property("contentY").toReal();
  auto* content = view->property("contentItem").value<QQuickItem*>();
  if (!content || !content->isAncestorOf(control)) return contentY;
  // Measured in the view's coordinates, where the visible part runs from 0 to height whatever
  // contentY is.
  const QRectF shown = control->mapRectToItem(view, QRectF(0, 0, control->width(), control->height()));
  const qreal height = view->height();
  if (shown.height() + 2 * margin_ >= height) return contentY;
  qreal delta = 0;
  if (shown.top() < margin_)
    delta = shown.top() - margin_;
  else if (shown.bottom() > height - margin_)
    delta = shown.bottom() - (height - margin_);
  else
    return contentY;
  const qreal top = view->property("originY").toReal() - view->property("topMargin").toReal();
  const qreal bottom = view->property("originY").toReal() + view->property("contentHeight").toReal() +
                       view->property("bottomMargin").toReal() - height;
  // The inner max keeps the upper bound from falling below the lower one when the content is
  // shorter than the view, which std::clamp does not allow.
  return std::clamp(contentY + delta, top, std::max(top, bottom));
}

void FocusInView::watchContent() {
  disconnect(contentConnection_);
  QQuickItem* view = flickable();
  // Any Flickable has the signal; a view without it just is not followed.
  if (view && view->metaObject()->indexOfSignal("contentHeightChanged()") >= 0)
    contentConnection_ = connect(view, SIGNAL(contentHeightChanged()), this, SLOT(contentMoved()));
}

void FocusInView::focusMoved() {
  // Dropped first, so focus that moves by pointer or out of the content ends the following as
  // well.
  followed_ = nullptr;
  if (!keyboard_ || !window_) return;
  QQuickItem* control = window_->activeFocusItem();
  QQuickItem* view = flickable();
  auto* content = view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
  if (!content || !content->isAncestorOf(control)) return;
  followed_ = control;
  keepInView(control);
}

void FocusInView::contentMoved() {
  // Rows are placed after the content's size changes: look once they are.
  if (!followed_ || recheckQueued_) return;
  recheckQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        recheckQueued_ = false;
        // The focus may have moved, or the control been destroyed, between queuing and running.
        if (!followed_ || !window_ || window_->activeFocusItem() != followed_) {
          followed_ = nullptr;
          return;
        }
        keepInView(followed_);
      },
      Qt::QueuedConnection);
}

void FocusInView::keepInView(QQuickItem* control) {
  QQuickItem* view = flickable();
  if (!view || !view->isVisible()) return;
  const qreal current = view->property("contentY").toReal();
  const qreal wanted = contentYShowing(control);
  // Stopping when nothing would change keeps moved() for real scrolls.
  if (qFuzzyCompare(current, wanted)) return;
  view->setProperty("contentY", wanted);
  emit moved();
}

}  // namespace tavro

#include "moc_focus_in_view.cpp"
