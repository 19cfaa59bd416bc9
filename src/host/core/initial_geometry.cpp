#include "initial_geometry.h"

#include <algorithm>
#include <cmath>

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
  if (!(width > 0 && height > 0 && x >= 0 && y >= 0)) return defaults;
  // A huge work area cannot overflow: the size is capped and the origin is
  // bounded by the int pixel coordinates it came from.
  return {static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)), static_cast<int>(std::trunc(width)),
          static_cast<int>(std::trunc(height))};
}

}  // namespace tavro::host
