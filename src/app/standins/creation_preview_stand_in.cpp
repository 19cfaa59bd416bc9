/*
 * Limits a side panel's share of the available width.
 */
#include "standins/creation_preview_stand_in.h"

#include <algorithm>

namespace tavro {

double creationPanelWidth(double total, double fraction) {
  const double low = 0.35 * total;
  // The outer max keeps high from falling below low, which std::clamp requires: at total 500,
  // min(350, 111) gives 111, so high becomes 175.
  const double high = std::max(low, std::min(0.7 * total, total - 389));
  return std::clamp(total * fraction, low, high);
}

}  // namespace tavro
