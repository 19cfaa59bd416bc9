#pragma once
// The main window's first position and size, in logical (96 DPI) units.

namespace tavro::host {

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

struct WindowGeometry {
  int x = 10;
  int y = 10;
  int width = 1200;
  int height = 800;
  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

/// Centred in the work area (wherever it lies, left of or above the origin
/// too), at most 90 % of it and at most 1200 by 800; the defaults when the
/// work area or its DPI is unusable.
WindowGeometry computeInitialGeometry(const PixelRect* workArea, int dpi);

}  // namespace tavro::host
