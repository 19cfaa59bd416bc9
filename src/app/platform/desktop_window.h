#pragma once
// The main window's remembered bounds: restored at start where a screen can
// still reach them, saved 400 ms after the last move or resize, and the
// window brought to the front when a link asks for it.

#include <qcoro/qcorotask.h>

#include <QJsonObject>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

#include "platform/window_manager.h"
#include "util/clock.h"

namespace tavro {

class Preferences;

namespace window_bounds {
inline constexpr QSizeF minimumSize{480, 560};
inline constexpr QSizeF defaultSize{1200, 800};
inline constexpr double defaultShare = 0.9;
inline constexpr double smallestWidth = 240;
inline constexpr double smallestHeight = 280;
inline constexpr double reachableStrip = 48;
inline constexpr double reachableWidth = 120;
inline constexpr double reachableHeight = 24;
inline constexpr int saveDelayMs = 400;
inline constexpr const char* preferenceKey = "tavro.window_bounds";
}  // namespace window_bounds

struct SavedWindowBounds {
  QRectF rect;
  bool max = false;

  /// Nothing for an absent, empty or unreadable text, a non-finite value or
  /// bounds under 240 by 280.
  static std::optional<SavedWindowBounds> decode(const std::optional<QString>& text);
  /// "x", "y", "w", "h", "max", in that order.
  QString encode() const;
  QJsonObject toJson() const;
  /// The band 48 high at the window's top overlaps one screen by at least
  /// 120 by 24.
  bool isReachableOn(const QList<QRectF>& screens) const;
};

/// 90 % of the screen, between 480 by 560 and 1200 by 800 (the lower bound
/// wins); 1200 by 800 without a screen size.
QSizeF fitDefaultWindowSize(const std::optional<QSizeF>& screen);

class DesktopWindow : public QObject {
  Q_OBJECT

 public:
  DesktopWindow(Preferences& preferences, WindowManager& manager, QObject* parent = nullptr);
  ~DesktopWindow() override;

  /// Once per process, over the program's main window; never fails.
  static QCoro::Task<> init(Preferences& preferences);
  /// The same over another window manager (kept for the process).
  static QCoro::Task<> init(Preferences& preferences, std::unique_ptr<WindowManager> manager);
  /// Set only when initialisation succeeded.
  static DesktopWindow* instance();

  /// The steps of `init` on this object; false (with a debug line) when one failed.
  bool setUp();
  /// Restores a minimised window, shows and focuses it; never fails.
  void bringToFront();
  /// Writes a pending save now.
  void flush();
  /// `preferences` is about to go (the app-wide objects end before the
  /// process in tests): nothing is read or written there any more.
  static void forgetPreferences(const Preferences* preferences);

 private:
  void restoreBounds();
  void scheduleSave();
  void save();

  Preferences* preferences_;
  WindowManager& manager_;
  std::unique_ptr<Timer> saveTimer_;
  std::optional<QRectF> lastNormal_;
  bool listening_ = false;
};

}  // namespace tavro
