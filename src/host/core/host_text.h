#pragma once
// Texts of the host: the arguments handed to the engine, the per-user link
// scheme's registry values, the title bar's theme.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavro::host {

/// UTF-16 to UTF-8; nothing for invalid UTF-16 (an unpaired surrogate).
std::optional<std::string> utf16ToUtf8(const std::u16string& text);

/// The split command line without the program, each argument as UTF-8; an
/// argument that is not valid UTF-16 becomes empty; no list when splitting failed.
std::vector<std::string> argsToUtf8(const std::optional<std::vector<std::u16string>>& commandLine);

struct RegistryValue {
  std::u16string subKey;     ///< under HKEY_CURRENT_USER
  std::u16string valueName;  ///< empty: the default value
  std::u16string data;       ///< REG_SZ
  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

/// The largest executable path that is registered is one below this.
inline constexpr std::size_t kMaxRegisteredPath = 260;

/// The four values that make "tavro:" links start this executable, in the
/// order they are written; none for a packaged process or an empty or too long path.
std::vector<RegistryValue> schemeRegistrationValues(bool packaged, const std::u16string& executablePath);

/// Whether the title bar is dark, from the personalisation value
/// "AppsUseLightTheme"; nothing (leave it as it is) when it could not be read.
std::optional<bool> titleBarDark(std::optional<std::uint32_t> appsUseLightTheme);

}  // namespace tavro::host
