#pragma once
// The kind of platform the program runs on, as the device tools read it.
// Start-up hands the platform description's kind to the device controller.

namespace tavro {

enum class PlatformKind { desktop, mobile, web };

}  // namespace tavro
