#pragma once
// What the main window's bounds need of the platform's window manager and its
// screens, as an interface: `QtWindowManager` drives the real window, tests a
// fake (a display without a window manager cannot maximise reliably). All
// values are logical pixels. Failures are thrown as std::exception.

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QList>
#include <optional>

namespace tavro {

/// One screen: its visible area (without panels) and its full size.
struct ScreenArea {
  std::optional<QPointF> visiblePosition;
  std::optional<QSizeF> visibleSize;
  QSizeF size;
};

class WindowManager : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~WindowManager() override = default;

  virtual void initialize() = 0;
  virtual void setMinimumSize(QSizeF size) = 0;
  virtual QRectF bounds() const = 0;
  virtual void setBounds(QRectF bounds) = 0;
  virtual void setSize(QSizeF size) = 0;
  virtual void center() = 0;
  virtual void maximize() = 0;
  virtual bool isMinimized() const = 0;
  virtual bool isMaximized() const = 0;
  virtual bool isFullScreen() const = 0;
  virtual void restore() = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
  virtual QList<ScreenArea> screens() const = 0;
  virtual std::optional<ScreenArea> primaryScreen() const = 0;

 signals:
  void maximized();
  void unmaximized();
  void resized();
  void resizeEnded();
  void moved();
  void moveEnded();
  /// The window is about to close.
  void closing();
};

}  // namespace tavro
