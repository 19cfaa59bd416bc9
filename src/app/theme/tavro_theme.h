#pragma once
// The complete look for one brightness: colour scheme roles, text slots and
// the settings of the standard controls, assembled from the colour set.

#include <QColor>

#include "theme/reply_font.h"
#include "theme/tavro_colors.h"
#include "theme/tavro_text.h"

namespace tavro {

enum class Brightness { light, dark };

struct ColorScheme {
  Brightness brightness = Brightness::light;
  QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface;
  QColor primaryContainer, onPrimaryContainer, tertiary, onTertiary;
  QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
      surfaceContainerHighest;
  QColor onSurfaceVariant, outline, outlineVariant, shadow, scrim, inverseSurface, onInverseSurface,
      inversePrimary;
};

struct TextTheme {
  TextStyle bodyLarge, bodyMedium, bodySmall, headlineSmall, labelLarge, titleLarge, titleMedium;
};

/// Settings of the standard controls that views read.
struct ComponentTheme {
  QColor pageBackground, divider;
  TextStyle appBarTitle;
  QColor appBarBackground, appBarForeground;
  QColor drawerBackground, drawerScrim;
  double sheetTopRadius = 22;
  QColor sheetBackground, sheetHandle;
  double dialogRadius = 20;
  QColor dialogBackground;
  TextStyle dialogTitle, dialogContent;
  QColor snackBackground, snackAction;
  TextStyle snackContent;
  double snackRadius = 12;
  QColor cursor, selection, progress;
  QColor fieldFill, fieldLabel, fieldFloatingLabel, fieldError, fieldBorder, fieldFocusedBorder;
  double fieldRadius = 12, fieldInset = 14, fieldBorderWidth = 1, fieldFocusedBorderWidth = 1.5;
  QColor filledBackground, filledForeground, filledDisabledBackground, filledDisabledForeground;
  TextStyle filledText;
  double buttonRadius = 12, filledMinHeight = 48, outlinedMinHeight = 44, textButtonRadius = 10, iconButtonRadius = 10;
  QColor outlinedForeground, outlinedBackground, outlinedSide;
  TextStyle outlinedText;
  QColor textButtonForeground, iconButtonForeground;
  TextStyle textButtonText;
  QColor tooltipBackground;
  TextStyle tooltipText;
  double tooltipRadius = 8;
  QColor scrollbarThumb;
};

struct TavroThemeData {
  Brightness brightness = Brightness::light;
  TavroColors colors;
  ReplyFont replyFont = ReplyFont::serif;
  ColorScheme scheme;
  TextTheme text;
  ComponentTheme components;
};

/// Assembles the theme; reads no files and no fonts. Set
/// TavroText::setTightLetterSpacing before calling it.
TavroThemeData buildTavroTheme(Brightness brightness, ReplyFont replyFont);

/// The reply font of a theme's extension blends by switching at the midpoint.
ReplyFont lerpReplyFont(ReplyFont from, ReplyFont to, double t);

}  // namespace tavro
