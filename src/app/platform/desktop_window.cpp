/*
 * Restores the window's stored bounds at start and stores them again after changes. init gives the
 * window manager to the application object and runs setUp, which restores first and connects the
 * manager's signals afterwards, so what the first restore emits on the spot does not trigger a
 * save. Later changes go through scheduleSave and its timer to save, and closing takes the shorter
 * way through flush. The JSON text that encode writes is what decode reads at the next start, so
 * the two must change together.
 */
#include "platform/desktop_window.h"
#include "util/logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/qt_window_manager.h"
#include "util/preferences.h"

namespace tavro {

namespace {

DesktopWindow* g_desktopWindow = nullptr;
bool g_desktopWindowInitialised = false;

// A missing key, a string or a boolean all fail isDouble, so none of them turns into a coordinate
// of 0.
std::optional<double> boundsNumber(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

}  // namespace

std::optional<SavedWindowBounds> SavedWindowBounds::decode(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  const auto x = boundsNumber(object.value(QLatin1String("x")));
  const auto y = boundsNumber(object.value(QLatin1String("y")));
  const auto w = boundsNumber(object.value(QLatin1String("w")));
  const auto h = boundsNumber(object.value(QLatin1String("h")));
  if (!x || !y || !w || !h) return std::nullopt;
  // The limits themselves are accepted: 240 by 280 passes, 239 by 280 rejects the whole record.
  // The position is not judged here, since that depends on the screens present (isReachableOn).
  if (*w < window_bounds::smallestWidth || *h < window_bounds::smallestHeight) return std::nullopt;
  // Unlike the four numbers, a missing or non-boolean "max" does not reject the record; it counts
  // as false.
  const QJsonValue max = object.value(QLatin1String("max"));
  return SavedWindowBounds{QRectF(*x, *y, *w, *h), max.isBool() && max.toBool()};
}

QJsonObject SavedWindowBounds::toJson() const {
  return QJsonObject{{QStringLiteral("x"), rect.x()},
                     {QStringLiteral("y"), rect.y()},
                     {QStringLiteral("w"), rect.width()},
                     {QStringLiteral("h"), rect.height()},
                     {QStringLiteral("max"), max}};
}

// Each number passes through a JSON array of one element whose brackets are then cut off ("[12.5]"
// becomes "12.5"), so it is written the way the JSON reader expects, whatever the locale.
QString SavedWindowBounds::encode() const {
  // QJsonObject sorts its keys; the stored order is x, y, w, h, max.
  auto number = [](double value) { return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1); };
  return QStringLiteral("{\"x\":%1,\"y\":%2,\"w\":%3,\"h\":%4,\"max\":%5}")
      .arg(number(rect.x()), number(rect.y()), number(rect.width()), number(rect.height()),
           max ? QStringLiteral("true") : QStringLiteral("false"));
}

// Each screen is judged alone; overlaps are not added up. With a screen at 0,0 of 1920 by 1080, a
// window 1200 wide at x = -1100, y = 100 shows 100 of its width and fails; at x = -1080 it shows
// 120 and passes. An empty list gives false, so restoreBounds tests for that case itself.
bool SavedWindowBounds::isReachableOn(const QList<QRectF>& screens) const {
  const QRectF band(rect.left(), rect.top(), rect.width(), window_bounds::reachableStrip);
  return std::any_of(screens.begin(), screens.end(), [&band](const QRectF& screen) {
    const QRectF overlap = band.intersected(screen);
    return overlap.width() >= window_bounds::reachableWidth && overlap.height() >= window_bounds::reachableHeight;
  });
}

QSizeF fitDefaultWindowSize(const std::optional<QSizeF>& screen) {
  using namespace window_bounds;
  if (!screen || screen->isEmpty()) return defaultSize;
  // The lower bound is applied last, so it wins over the upper one.
  const double width = std::max(std::min(screen->width() * defaultShare, defaultSize.width()), minimumSize.width());
  // On a 1920 by 600 screen the width 1728 is cut to 1200, and the height 540 is raised to 560,
  // which still fits.
  const double height = std::max(std::min(screen->height() * defaultShare, defaultSize.height()), minimumSize.height());
  return {width, height};
}

DesktopWindow::DesktopWindow(Preferences& preferences, WindowManager& manager, QObject* parent)
    : QObject(parent), preferences_(&preferences), manager_(manager) {}

// A pending save is dropped here, not written. Later signals may still start the timer, but save
// stops at its null test. A window that uses other preferences is left alone.
void DesktopWindow::forgetPreferences(const Preferences* preferences) {
  DesktopWindow* window = g_desktopWindow;
  if (!window || window->preferences_ != preferences) return;
  if (window->saveTimer_) window->saveTimer_->stop();
  window->preferences_ = nullptr;
}

DesktopWindow::~DesktopWindow() {
  // Keeps instance() and forgetPreferences from reaching a deleted window.
  if (g_desktopWindow == this) g_desktopWindow = nullptr;
}

DesktopWindow* DesktopWindow::instance() { return g_desktopWindow; }

QCoro::Task<> DesktopWindow::init(Preferences& preferences) {
  return init(preferences, std::make_unique<QtWindowManager>());
}

QCoro::Task<> DesktopWindow::init(Preferences& preferences, std::unique_ptr<WindowManager> manager) {
  if (g_desktopWindowInitialised) co_return;
  // Set before the work, so a later call does nothing even when the first one failed; a manager
  // passed to that later call is simply destroyed.
  g_desktopWindowInitialised = true;
  // Both live for the process; the application object holds them.
  WindowManager* held = manager.release();
  held->setParent(QCoreApplication::instance());
  // The window is the manager's child and the manager the application's, so deleting the
  // application object frees both.
  auto* window = new DesktopWindow(preferences, *held, held);
  // After a failed set-up the object stays with its parent but instance() keeps returning null.
  // The signals are connected last, so such a window saves nothing either.
  if (window->setUp()) g_desktopWindow = window;
  co_return;
}

bool DesktopWindow::setUp() {
  try {
    manager_.initialize();
    manager_.setMinimumSize(window_bounds::minimumSize);
    restoreBounds();
    // Guards against a second setUp on the same object, which would otherwise connect each signal
    // twice.
    if (!listening_) {
      listening_ = true;
      for (auto signal : {&WindowManager::maximized, &WindowManager::unmaximized, &WindowManager::resized,
                          &WindowManager::resizeEnded, &WindowManager::moved, &WindowManager::moveEnded})
        connect(&manager_, signal, this, &DesktopWindow::scheduleSave);
      connect(&manager_, &WindowManager::closing, this, &DesktopWindow::flush);
    }
    return true;
  } catch (const std::exception& error) {
    qCDebug(lcDesktop, "Fenêtre : réglages natifs gardés (%s)", error.what());
    return false;
  }
}

void DesktopWindow::restoreBounds() {
  const std::optional<SavedWindowBounds> saved =
      SavedWindowBounds::decode(preferences_->getString(QString::fromLatin1(window_bounds::preferenceKey)));
  QList<QRectF> screens;
  try {
    for (const ScreenArea& screen : manager_.screens())
      screens.append(QRectF(screen.visiblePosition.value_or(QPointF()), screen.visibleSize.value_or(screen.size)));
  } catch (const std::exception& error) {
    qCDebug(lcDesktop, "Écrans illisibles : %s", error.what());
    // Screens read before the failure are dropped too: a partial list could reject bounds that lie
    // on a screen not yet read.
    screens.clear();
  }
  // An empty list means the screens are unknown, and the saved bounds are then applied without the
  // reach test.
  if (saved && (screens.isEmpty() || saved->isReachableOn(screens))) {
    // Remembered before maximising, so a window that starts and ends maximised is still saved with
    // its normal rectangle.
    lastNormal_ = saved->rect;
    manager_.setBounds(saved->rect);
    if (saved->max) manager_.maximize();
    return;
  }
  std::optional<QSizeF> primary;
  try {
    if (const std::optional<ScreenArea> screen = manager_.primaryScreen())
      primary = screen->visibleSize.value_or(screen->size);
  } catch (const std::exception&) {
    primary.reset();
  }
  manager_.setSize(fitDefaultWindowSize(primary));
  manager_.center();
}

void DesktopWindow::scheduleSave() {
  if (!saveTimer_) saveTimer_ = makeTimer();
  QPointer<DesktopWindow> self = this;
  // The callback goes through a QPointer and does nothing once the window is gone.
  saveTimer_->start(std::chrono::milliseconds(window_bounds::saveDelayMs), false, [self] {
    if (self) self->save();
  });
}

// Without a pending save nothing is written, so closing an untouched window leaves the preference
// as it was.
void DesktopWindow::flush() {
  // The last move before closing is kept instead of lost with its timer.
  if (!timerActive(saveTimer_)) return;
  saveTimer_->stop();
  save();
}

void DesktopWindow::save() {
  try {
    // Minimised and full-screen bounds are not a size to come back to, so the last stored value
    // stays.
    if (manager_.isMinimized() || manager_.isFullScreen()) return;
    const bool maximised = manager_.isMaximized();
    // While maximised, the earlier rectangle is kept: a 900 by 700 window that is then maximised
    // is stored as 900 by 700 with max true.
    if (!maximised) lastNormal_ = manager_.bounds();
    // lastNormal_ is still empty when a window opened at the default size is maximised before any
    // save saw it in its normal state; nothing is stored then.
    if (!lastNormal_ || !preferences_) return;
    preferences_->setString(QString::fromLatin1(window_bounds::preferenceKey),
                           SavedWindowBounds{*lastNormal_, maximised}.encode());
  } catch (const std::exception& error) {
    qCDebug(lcDesktop, "Taille de la fenêtre non mémorisée : %s", error.what());
  }
}

void DesktopWindow::bringToFront() {
  try {
    if (manager_.isMinimized()) manager_.restore();
    manager_.show();
    manager_.focus();
  } catch (const std::exception& error) {
    qCDebug(lcDesktop, "Premier plan impossible : %s", error.what());
  }
}

}  // namespace tavro

#include "moc_desktop_window.cpp"
