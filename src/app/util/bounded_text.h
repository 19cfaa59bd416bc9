#pragma once
// How much of one text from outside a screen lays out. A wrapping text
// without spaces costs its layout the square of its length (a 1 MB memory
// held the program for about a minute), so a screen shows the start of such
// a text and an ellipsis; whatever copies or edits the text takes it whole.

#include <QString>

namespace tavro {

/// The most UTF-16 units of one outside text that a screen lays out.
inline constexpr qsizetype kShownTextChars = 4000;

/// The text when it fits in `maxChars`; else its first `maxChars` units cut
/// back to the start of the character they end in (a surrogate pair, a
/// letter with its accents and joiners) and followed by "…". Reads only what
/// it keeps, whatever the text's length.
QString boundedText(const QString& text, qsizetype maxChars = kShownTextChars);

}  // namespace tavro
