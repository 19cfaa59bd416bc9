#pragma once
// A short text of a language's catalog for preparing fonts ahead of its first
// showing: drawing a script, or letters, a font has not drawn yet first makes
// the font system pick a fallback face and rasterise glyphs.

#include <QString>

namespace tavro {

/// Fixed texts of the language's catalog, one a line, the shortest first,
/// each bringing a character not seen yet, then a character in a joining
/// position not seen yet (alone, first, inside or last in a word: Arabic
/// letters take a different form in each; a lam and the alef after it make
/// one glyph), up to `maxChars` characters.
/// Empty for an unsupported code.
QString languageSample(const QString& language, qsizetype maxChars = 4000);

}  // namespace tavro
