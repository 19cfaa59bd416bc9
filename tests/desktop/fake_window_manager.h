/*
 * Setters write public fields and getters read them back, so a test can prepare a state or inspect
 * a result directly. Only maximize and moveTo emit a signal; the other changes are silent. The
 * first entry in the screen list serves as the primary screen.
 */
#pragma once
// A window manager of the test's own: bounds and states as plain values, the
// screens as given, calls counted, failures on request.

#include <stdexcept>

#include "platform/window_manager.h"

namespace tavro::test {

class FakeWindowManager : public WindowManager {
 public:
  QRectF rect{10, 10, 1200, 800};
  bool minimised = false;
  bool maximised = false;
  bool fullScreen = false;
  QList<ScreenArea> screenList;
  bool screensFail = false;
  bool initFails = false;
  int initialised = 0;
  int centred = 0;
  int raised = 0;  ///< show and focus, in that order
  QSizeF minimum;

  FakeWindowManager() {
    ScreenArea screen;
    screen.visiblePosition = QPointF(0, 0);
    screen.visibleSize = QSizeF(1920, 1040);
    screen.size = QSizeF(1920, 1080);
    screenList.append(screen);
  }

  void initialize() override {
    // Throws before counting, so initialised holds only the calls that succeeded.
    if (initFails) throw std::runtime_error("no window");
    ++initialised;
  }
  void setMinimumSize(QSizeF size) override { minimum = size; }
  QRectF bounds() const override { return rect; }
  void setBounds(QRectF bounds) override { rect = bounds; }
  void setSize(QSizeF size) override { rect.setSize(size); }
  void center() override {
    ++centred;
    // Without a screen the call is counted but rect stays put. By default, 1200 by 800 centred in
    // 1920 by 1040 puts the top left at (360, 120).
    if (const auto primary = primaryScreen()) {
      const QRectF area(primary->visiblePosition.value_or(QPointF()), primary->visibleSize.value_or(primary->size));
      rect.moveCenter(area.center());
    }
  }
  void maximize() override {
    maximised = true;
    emit maximized();
  }
  bool isMinimized() const override { return minimised; }
  bool isMaximized() const override { return maximised; }
  bool isFullScreen() const override { return fullScreen; }
  // Clears the minimised flag alone; a maximised window stays so.
  void restore() override { minimised = false; }
  void show() override {}
  void focus() override { ++raised; }
  QList<ScreenArea> screens() const override {
    // Affects this list only: primaryScreen reads screenList itself and still answers.
    if (screensFail) throw std::runtime_error("no screens");
    return screenList;
  }
  std::optional<ScreenArea> primaryScreen() const override {
    if (screenList.isEmpty()) return std::nullopt;
    return screenList.first();
  }

  /// The person drags the window to `to`.
  void moveTo(QPointF to) {
    rect.moveTopLeft(to);
    emit moved();
  }
};

}  // namespace tavro::test
