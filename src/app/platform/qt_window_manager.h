#pragma once
// The window manager over the program's main window (the QML window named
// "mainWindow"). Start-up sets the bounds before the interface exists: they
// wait and are applied when the window's native surface is made, before it
// is first shown, so the window never jumps.

#include <QPointer>
#include <QWindow>

#include "platform/window_manager.h"

namespace tavro {

class QtWindowManager : public WindowManager {
  Q_OBJECT

 public:
  explicit QtWindowManager(QObject* parent = nullptr);
  ~QtWindowManager() override;

  void initialize() override;
  void setMinimumSize(QSizeF size) override;
  QRectF bounds() const override;
  void setBounds(QRectF bounds) override;
  void setSize(QSizeF size) override;
  void center() override;
  void maximize() override;
  bool isMinimized() const override;
  bool isMaximized() const override;
  bool isFullScreen() const override;
  void restore() override;
  void show() override;
  void focus() override;
  QList<ScreenArea> screens() const override;
  std::optional<ScreenArea> primaryScreen() const override;

  /// The window driven; taken over when it is made, or now when it exists.
  void adopt(QWindow* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyPending();
  QRectF centred(QSizeF size) const;

  QPointer<QWindow> window_;
  std::optional<QSizeF> minimum_;
  std::optional<QRectF> bounds_;
  bool centre_ = false;
  bool maximize_ = false;
  Qt::WindowStates lastStates_;
};

}  // namespace tavro
