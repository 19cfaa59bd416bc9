#pragma once
// The program's two colour sets. Every view names its colours by these fields.

#include <QColor>

namespace tavro {

struct TavroColors {
  QColor background;
  QColor surface;
  QColor surfaceMuted;
  QColor ink;
  QColor inkMuted;
  QColor line;
  QColor accent;
  QColor accentInk;
  QColor accentSoft;
  QColor onAccent;
  QColor warm;
  QColor success;
  QColor danger;
  QColor shadow;
  QColor scrim;
  QColor paper;

  static const TavroColors& light();
  static const TavroColors& dark();

  /// Each colour blended towards `other` at t (0 gives this set, 1 the other).
  TavroColors lerp(const TavroColors& other, double t) const;
  /// A theme without a colour set (a foreign theme) reads as the light set.
  static const TavroColors& of(const TavroColors* themeColors) { return themeColors ? *themeColors : light(); }

  bool operator==(const TavroColors&) const = default;
};

/// Per-channel interpolation of two ARGB colours.
QColor lerpColor(const QColor& a, const QColor& b, double t);

}  // namespace tavro
