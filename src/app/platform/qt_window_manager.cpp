/*
 * Drives the main window and holds back what is asked of it before it exists. Until then, bounds,
 * centring, maximising and the minimum size are stored; initialize adopts an existing main window
 * or watches the application's events until that window's surface is created. adopt then applies
 * the stored values and forwards the window's changes as signals. window_ is a QPointer, so it
 * turns null when the window is destroyed and the setters go back to storing.
 */
#include "platform/qt_window_manager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QScreen>

namespace tavro {

namespace {

bool qtwmIsMainWindow(const QObject* object) {
  const auto* window = qobject_cast<const QWindow*>(object);
  return window && !window->transientParent() && window->objectName() == QLatin1String("mainWindow");
}

ScreenArea qtwmAreaOf(const QScreen* screen) {
  const QRect visible = screen->availableGeometry();
  return {QPointF(visible.topLeft()), QSizeF(visible.size()), QSizeF(screen->size())};
}

}  // namespace

QtWindowManager::QtWindowManager(QObject* parent) : WindowManager(parent) {}

QtWindowManager::~QtWindowManager() {
  // The application object may already be gone when this runs, in which case there is no filter to
  // remove.
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void QtWindowManager::initialize() {
  QCoreApplication* app = QCoreApplication::instance();
  // The cast gives null both for a missing application and for one without a GUI, so both end in
  // the exception.
  if (!qobject_cast<QGuiApplication*>(app)) throw std::runtime_error("no window system");
  for (QWindow* window : QGuiApplication::topLevelWindows())
    if (qtwmIsMainWindow(window)) {
      adopt(window);
      return;
    }
  // The window is made later, by the interface.
  app->installEventFilter(this);
  connect(qobject_cast<QGuiApplication*>(app), &QCoreApplication::aboutToQuit, this, &WindowManager::closing);
}

bool QtWindowManager::eventFilter(QObject* watched, QEvent* event) {
  // The !window_ test keeps a later surface creation from adopting again; the filter itself stays
  // installed to see Close events.
  if (event->type() == QEvent::PlatformSurface && !window_ && qtwmIsMainWindow(watched) &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
    adopt(static_cast<QWindow*>(watched));
  } else if (event->type() == QEvent::Close && watched == window_) {
    emit closing();
  }
  // The filter only observes. Returning true would keep the surface and close events from the
  // window itself.
  return false;
}

void QtWindowManager::adopt(QWindow* window) {
  if (window_ || !window) return;
  window_ = window;
  lastStates_ = window->windowStates();
  applyPending();
  // Connected after applyPending, so changes signalled while the stored values are being set are
  // not reported as moves or resizes.
  connect(window, &QWindow::xChanged, this, &WindowManager::moved);
  connect(window, &QWindow::yChanged, this, &WindowManager::moved);
  connect(window, &QWindow::widthChanged, this, &WindowManager::resized);
  connect(window, &QWindow::heightChanged, this, &WindowManager::resized);
  connect(window, &QWindow::windowStateChanged, this, [this] {
    if (!window_) return;
    const Qt::WindowStates now = window_->windowStates();
    const bool was = lastStates_.testFlag(Qt::WindowMaximized);
    lastStates_ = now;
    // The state also changes on minimising or full screen; a signal goes out only when the
    // maximised flag differs from the last one seen.
    if (now.testFlag(Qt::WindowMaximized) != was) {
      if (was) emit unmaximized();
      else emit maximized();
    }
  });
}

void QtWindowManager::applyPending() {
  if (!window_) return;
  if (minimum_) window_->setMinimumSize(minimum_->toSize());
  if (bounds_) {
    // Centring uses the stored size and ignores the stored position.
    const QRectF rect = centre_ ? centred(bounds_->size()) : *bounds_;
    window_->setGeometry(rect.toRect());
  }
  if (maximize_) window_->setWindowStates(window_->windowStates() | Qt::WindowMaximized);
  // These requests are used once. Left in place, a later maximize() would first throw the window
  // back to its old bounds.
  bounds_.reset();
  centre_ = false;
  maximize_ = false;
}

QRectF QtWindowManager::centred(QSizeF size) const {
  const QScreen* screen = window_ && window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return QRectF(QPointF(), size);
  const QRectF area = screen->availableGeometry();
  // On a 1920 by 1040 area at 0,0, a 1200 by 800 window lands at 360,120. A window larger than the
  // area gets an offset before the area's origin.
  return QRectF(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                size.width(), size.height());
}

void QtWindowManager::setMinimumSize(QSizeF size) {
  minimum_ = size;
  if (window_) window_->setMinimumSize(size.toSize());
}

QRectF QtWindowManager::bounds() const {
  if (window_) return window_->geometry();
  return bounds_.value_or(QRectF());
}

void QtWindowManager::setBounds(QRectF bounds) {
  bounds_ = bounds;
  centre_ = false;
  applyPending();
}

void QtWindowManager::setSize(QSizeF size) {
  if (window_) {
    window_->resize(size.toSize());
    return;
  }
  // Keeps the stored position, or 0,0 without one, and leaves centre_ alone, so an earlier
  // center() applies to the new size.
  bounds_ = QRectF(bounds_ ? bounds_->topLeft() : QPointF(), size);
}

void QtWindowManager::center() {
  if (window_) {
    window_->setGeometry(centred(window_->size()).toRect());
    return;
  }
  // Without a stored size there is nothing to centre, so before the window exists center() must
  // follow setBounds or setSize; a later setBounds cancels it.
  if (!bounds_) return;
  centre_ = true;
}

void QtWindowManager::maximize() {
  maximize_ = true;
  applyPending();
}

bool QtWindowManager::isMinimized() const { return window_ && window_->windowStates().testFlag(Qt::WindowMinimized); }
bool QtWindowManager::isMaximized() const {
  // Before the window exists, a stored maximise request already counts as maximised.
  return window_ ? window_->windowStates().testFlag(Qt::WindowMaximized) : maximize_;
}
bool QtWindowManager::isFullScreen() const {
  return window_ && window_->windowStates().testFlag(Qt::WindowFullScreen);
}

void QtWindowManager::restore() {
  // Clears only the minimised flag, so a window that was also maximised keeps that state.
  if (window_) window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
}

void QtWindowManager::show() {
  if (!window_) return;
  window_->show();
  window_->raise();
}

void QtWindowManager::focus() {
  if (window_) window_->requestActivate();
}

QList<ScreenArea> QtWindowManager::screens() const {
  QList<ScreenArea> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(qtwmAreaOf(screen));
  return areas;
}

std::optional<ScreenArea> QtWindowManager::primaryScreen() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  return qtwmAreaOf(screen);
}

}  // namespace tavro

#include "moc_qt_window_manager.cpp"
