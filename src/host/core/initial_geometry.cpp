#include "initial_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavro::host {

WindowGeometry computeInitialGeometry(const PixelRect* workArea, int dpi) {
  const WindowGeometry defaults;
  if (!workArea) return defaults;
  const double scale = dpi / 96.0;
  if (!(scale > 0)) return defaults;
  const double w = workArea->width() / scale;
  const double h = workArea->height() / scale;
  const double width = std::min(0.9 * w, 1200.0);
  const double height = std::min(0.9 * h, 800.0);
  const double x = (w - width) * 0.5 + workArea->left / scale;
  const double y = (h - height) * 0.5 + workArea->top / scale;
  // A work area left of or above the primary monitor's origin has negative
  // coordinates: the window is centred there too.
  if (!(width > 0 && height > 0)) return defaults;
  // Below 96 DPI a logical origin is larger than the pixel one it came from.
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  if (!(x >= kLowest && x <= kHighest && y >= kLowest && y <= kHighest)) return defaults;
  return {static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)), static_cast<int>(std::trunc(width)),
          static_cast<int>(std::trunc(height))};
}

}  // namespace tavro::host
