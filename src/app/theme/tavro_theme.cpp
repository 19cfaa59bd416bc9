/*
 * Derives a whole theme from one colour set. The brightness picks the colours, which are then
 * spread over the scheme roles, the text slots and the control settings, so a view can read any of
 * the three and get matching values. The result is a self-contained value that does not follow
 * later changes. Text made with TavroText::display takes the tight-spacing flag as it stands
 * during the build, so a change of that flag needs a new build.
 */
#include "theme/tavro_theme.h"

namespace tavro {

namespace {

// Multiplies the colour's existing opacity instead of replacing it: a colour at 0.5 with a factor
// of 0.4 ends at 0.2.
QColor alpha(QColor c, double opacity) {
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

// Takes letter spacing in pixels as given and ignores the tight-spacing flag, unlike
// TavroText::display.
TextStyle geist(const QColor& color, double size, int weight, double letterSpacing, double height) {
  TextStyle s;
  s.family = QStringLiteral("Geist");
  s.size = size;
  s.weight = weight;
  s.letterSpacing = letterSpacing;
  s.height = height;
  s.color = color;
  return s;
}

}  // namespace

// There is nothing between two fonts, so t = 0.49 still gives the first and t = 0.5 already the
// second.
ReplyFont lerpReplyFont(ReplyFont from, ReplyFont to, double t) { return t >= 0.5 ? to : from; }

TavroThemeData buildTavroTheme(Brightness brightness, ReplyFont replyFont) {
  const bool dark = brightness == Brightness::dark;
  const TavroColors& c = dark ? TavroColors::dark() : TavroColors::light();
  const QColor white(Qt::white);
  // Accent for text on inverted areas, where c.ink is the background: a deep blue in the dark
  // theme, a pale one in the light theme. It serves both inversePrimary and the snack bar's
  // action.
  const QColor otherAccentInk = dark ? QColor::fromRgba(0xFF2B37D9) : QColor::fromRgba(0xFFA8AEFF);

  TavroThemeData t;
  t.brightness = brightness;
  t.colors = c;
  t.replyFont = replyFont;

  ColorScheme& s = t.scheme;
  s.brightness = brightness;
  s.primary = c.accent;
  s.onPrimary = c.onAccent;
  s.secondary = c.ink;
  s.onSecondary = c.surface;
  s.error = c.danger;
  s.onError = white;
  s.surface = c.surface;
  s.onSurface = c.ink;
  s.primaryContainer = c.accentSoft;
  s.onPrimaryContainer = c.accentInk;
  s.tertiary = c.warm;
  s.onTertiary = white;
  s.surfaceContainerLowest = c.surface;
  // Four container levels share one colour, so they can't be told apart by fill; only the lowest
  // level differs in source, taking the plain surface.
  s.surfaceContainerLow = s.surfaceContainer = s.surfaceContainerHigh = s.surfaceContainerHighest = c.surfaceMuted;
  s.onSurfaceVariant = c.inkMuted;
  s.outline = s.outlineVariant = c.line;
  s.shadow = c.shadow;
  s.scrim = c.scrim;
  s.inverseSurface = c.ink;
  s.onInverseSurface = c.surface;
  s.inversePrimary = otherAccentInk;

  TextTheme& x = t.text;
  // Body and title spacing is -0.005 of the size, worked out by hand: 15 px gives -0.075. Changing
  // a size here means changing its spacing too.
  x.bodyLarge = geist(c.ink, 15, 400, -0.075, 1.55);
  x.bodyMedium = geist(c.ink, 15, 400, -0.075, 1.55);
  x.bodySmall = geist(c.inkMuted, 13, 400, -0.065, 1.45);
  x.headlineSmall = TavroText::display(c.ink, 24);
  x.labelLarge = geist(c.ink, 14, 600, -0.07, 1.2);
  x.titleLarge = TavroText::display(c.ink, 20);
  x.titleMedium = geist(c.ink, 15, 600, -0.075, 1.3);

  ComponentTheme& k = t.components;
  k.pageBackground = c.surface;
  k.divider = c.line;
  k.appBarBackground = c.surface;
  k.appBarForeground = c.ink;
  k.appBarTitle = TavroText::display(c.ink, 16);
  // Must follow the assignment above, which would otherwise leave -0.4 or 0 depending on the flag.
  k.appBarTitle.letterSpacing = -0.2;  // also in Arabic
  k.drawerBackground = c.background;
  k.drawerScrim = c.scrim;
  k.sheetBackground = c.surface;
  k.sheetHandle = c.line;
  k.dialogBackground = c.surface;
  k.dialogTitle = TavroText::display(c.ink, 19);
  // Weight 0 leaves the weight unset, so this text takes the regular one.
  k.dialogContent = geist(c.inkMuted, 15, 0, -0.075, 1.5);
  k.snackBackground = c.ink;
  k.snackAction = otherAccentInk;
  k.snackContent = geist(c.surface, 13.5, 0, -0.0675, 1.4);
  k.cursor = c.accent;
  k.selection = alpha(c.accent, 0.26);
  k.progress = c.accent;
  k.fieldFill = c.surface;
  k.fieldLabel = c.inkMuted;
  k.fieldFloatingLabel = c.accentInk;
  k.fieldError = c.danger;
  k.fieldBorder = c.line;
  k.fieldFocusedBorder = c.accent;
  k.filledBackground = c.accent;
  k.filledForeground = c.onAccent;
  k.filledDisabledBackground = alpha(c.accent, 0.45);
  k.filledDisabledForeground = alpha(c.onAccent, 0.75);
  // Height 0 keeps the font's own line height; the button labels all do this.
  k.filledText = geist(c.onAccent, 15, 600, -0.1, 0);
  k.outlinedForeground = c.ink;
  k.outlinedBackground = c.surface;
  k.outlinedSide = c.line;
  k.outlinedText = geist(c.ink, 14.5, 600, -0.1, 0);
  k.textButtonForeground = c.accentInk;
  k.textButtonText = geist(c.accentInk, 14.5, 600, -0.1, 0);
  k.iconButtonForeground = c.ink;
  k.tooltipBackground = c.ink;
  k.tooltipText = geist(c.surface, 12.5, 0, -0.0625, 1.3);
  k.scrollbarThumb = alpha(c.inkMuted, 0.4);
  return t;
}

}  // namespace tavro
