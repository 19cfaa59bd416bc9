/*
 * Holds the light and dark colour sets and blends between them. Both sets are built on first use
 * and live until the program ends, so references to them can be kept. The sets and lerp fill
 * TavroColors by position: a field added or moved in the struct needs the same change in all three
 * lists.
 */
#include "theme/tavro_colors.h"

#include <cmath>

namespace tavro {

namespace {
// Alpha comes first: 0x240B0D1A is a shadow with alpha 0x24, about 14 percent.
QColor argb(quint32 v) { return QColor::fromRgba(v); }
}  // namespace

const TavroColors& TavroColors::light() {
  static const TavroColors kLight{
      argb(0xFFF5F6FA), argb(0xFFFFFFFF), argb(0xFFEEF0F6), argb(0xFF0B0D1A), argb(0xFF5A6078), argb(0xFFE1E4EE),
      argb(0xFF3D4BFF), argb(0xFF2B37D9), argb(0xFFE9EBFF), argb(0xFFFFFFFF), argb(0xFFFF6A3D), argb(0xFF16865A),
      argb(0xFFD23F2A), argb(0x240B0D1A), argb(0x6607080F), argb(0xFFFFFFFF)};
  return kLight;
}

const TavroColors& TavroColors::dark() {
  static const TavroColors kDark{
      argb(0xFF07080F), argb(0xFF0F111C), argb(0xFF161927), argb(0xFFEEF0FA), argb(0xFF9AA0BA), argb(0xFF232739),
      argb(0xFF5B67FF), argb(0xFFA8AEFF), argb(0xFF1A1D42), argb(0xFFFFFFFF), argb(0xFFFF8460), argb(0xFF4CC38A),
      argb(0xFFF07A63), argb(0x99000000), argb(0x99000000), argb(0xFFFFFFFF)};
  return kDark;
}

QColor lerpColor(const QColor& a, const QColor& b, double t) {
  // The ends return the given colour untouched, so a finished blend compares equal to its target
  // set, and t outside 0 to 1 cannot push a channel out of range.
  if (t <= 0) return a;
  if (t >= 1) return b;
  // Rounded, not cut off: from 36 to 153 at t 0.5 gives 94.5, which becomes 95.
  auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

TavroColors TavroColors::lerp(const TavroColors& o, double t) const {
  return TavroColors{lerpColor(background, o.background, t), lerpColor(surface, o.surface, t),
                     lerpColor(surfaceMuted, o.surfaceMuted, t), lerpColor(ink, o.ink, t),
                     lerpColor(inkMuted, o.inkMuted, t),         lerpColor(line, o.line, t),
                     lerpColor(accent, o.accent, t),             lerpColor(accentInk, o.accentInk, t),
                     lerpColor(accentSoft, o.accentSoft, t),     lerpColor(onAccent, o.onAccent, t),
                     lerpColor(warm, o.warm, t),                 lerpColor(success, o.success, t),
                     lerpColor(danger, o.danger, t),             lerpColor(shadow, o.shadow, t),
                     lerpColor(scrim, o.scrim, t),               lerpColor(paper, o.paper, t)};
}

}  // namespace tavro
