/*
 * Ties the engine view's life to the top-level window. OnCreate makes the view, connects the
 * updater channel and sets the view's window as the child content; MessageHandler offers messages
 * to the view before the base class; OnDestroy takes down the channel and the view before the base
 * class does its part.
 */
#include "engine_window.h"

#include "win32_updater.h"

namespace tavro::host {

EngineWindow::EngineWindow(EngineProject project, EngineFactory factory)
    : project_(std::move(project)), factory_(std::move(factory)) {}

EngineWindow::~EngineWindow() {
  OnDestroy();
  view_.reset();
}

bool EngineWindow::OnCreate() {
  if (!Win32Window::OnCreate()) return false;
  const RECT frame = GetClientArea();
  view_ = factory_ ? factory_(frame.right - frame.left, frame.bottom - frame.top, project_) : nullptr;
  if (!view_ || !view_->Window()) return false;
  view_->RegisterPlugins();
  RegisterUpdaterChannel(*view_, GetHandle());
  SetChildContent(view_->Window());
  // Set before ForceRedraw, which asks for a frame so that the callback showing the window gets
  // its turn.
  view_->OnNextFrame([this] { Show(); });
  view_->ForceRedraw();
  return true;
}

void EngineWindow::OnDestroy() {
  // May run twice, by the window's destruction and by the destructor; the null test skips the
  // second round.
  if (view_) {
    ReleaseUpdaterChannel(*view_);
    view_.reset();
  }
  Win32Window::OnDestroy();
}

LRESULT EngineWindow::MessageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  if (view_) {
    LRESULT result = 0;
    if (view_->HandleTopLevelMessage(window, message, wparam, lparam, &result)) return result;
  }
  if (message == WM_FONTCHANGE && view_) view_->ReloadSystemFonts();
  return Win32Window::MessageHandler(window, message, wparam, lparam);
}

}  // namespace tavro::host
