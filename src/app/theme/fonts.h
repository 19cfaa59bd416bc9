#pragma once

namespace tavro {

/// Registers the program's own font families from its resources; idempotent.
/// Returns how many font files were loaded.
int registerTavroFonts();

}  // namespace tavro
