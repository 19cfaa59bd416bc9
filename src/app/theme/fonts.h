#pragma once

#include <QFont>
#include <QList>

namespace tavro {

/// Registers the program's own font families from its resources; idempotent.
/// Returns how many font files were loaded.
int registerTavroFonts();

/// Notes a font the interface sets text in (every text style notes its own),
/// so that it can be prepared for other languages ahead of time. Thread-safe;
/// keeps the first few dozen distinct fonts.
void noteFontInUse(const QFont& font);
/// The fonts noted so far, in the order first noted.
QList<QFont> fontsInUse();

}  // namespace tavro
