#pragma once
// The program's own icon set: line drawings on a 24 × 24 grid in one colour.

#include <QColor>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <optional>

namespace tavro {

enum class TavroGlyph {
  menu, newChat, up, stop, globe, app, chat, back, close, copy, info, lock, chevronDown, check, trash, logout,
  server, plus, person, arrowUpRight, sparkle, pen, star, starFilled, thumbUp, thumbUpFilled, thumbDown,
  thumbDownFilled, retry, settings, help, search, download, contrast, gauge, database, chevronRight, more, mic,
  attach, image, file, camera, volume, folder, brain, clock, paperPlane, messengerBubble, eye, eyeOff,
  // Creations: code, files, devices.
  code, terminal, fileText, braces, palette, table, folderOpen, monitor, tablet, phone, rocket, bulb, reload,
  // Media kinds, document families and file actions.
  movie, equalizer, slides, filePdf, grid, textLines, fileBlank, share, play,
  // Connectors: services, action kinds and their outcomes.
  mail, hub, draft, issue, comment, merge, commit, block, swap, hourglass, error, warning
};
inline constexpr int kGlyphCount = 85;

QString glyphName(TavroGlyph glyph);
std::optional<TavroGlyph> glyphFromName(const QString& name);
/// Glyphs that point somewhere and are mirrored in right-to-left layouts.
bool isDirectional(TavroGlyph glyph);

/// Paints a glyph into a box at the scale of its shorter side, anchored at the
/// top-left corner; mirrored about the box's centre line when asked.
void paintGlyph(QPainter& painter, TavroGlyph glyph, const QColor& color, const QSizeF& box, bool mirrored);

}  // namespace tavro
