/*
 * Plain conversions that touch neither Windows nor shared state: UTF-16 arguments become UTF-8, an
 * executable path becomes the link scheme's registry values, and a theme number becomes a dark
 * flag. argsToUtf8 relies on utf16ToUtf8 for each argument. Unusable input is reported as an empty
 * optional or an empty list, not by an exception.
 */
#include "host_text.h"

namespace tavro::host {

std::optional<std::string> utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size()) return std::nullopt;
      const char32_t low = text[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
      // which the four-byte branch below writes as F0 9F 98 80.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<std::string> argsToUtf8(const std::optional<std::vector<std::u16string>>& commandLine) {
  std::vector<std::string> out;
  if (!commandLine || commandLine->empty()) return out;
  // Index 0 is the program itself. A bad argument keeps its place as an empty string, so the ones
  // after it do not shift.
  for (std::size_t i = 1; i < commandLine->size(); ++i)
    out.push_back(utf16ToUtf8((*commandLine)[i]).value_or(std::string()));
  return out;
}

std::vector<RegistryValue> schemeRegistrationValues(bool packaged, const std::u16string& executablePath) {
  if (packaged || executablePath.empty() || executablePath.size() >= kMaxRegisteredPath) return {};
  const std::u16string key = u"Software\\Classes\\tavro";
  // The quotes keep a path with spaces in one piece when the command is split; "%1" gets its own
  // pair for the same reason.
  const std::u16string quoted = u"\"" + executablePath + u"\"";
  return {
      {key, u"", u"URL:Tavro"},
      {key, u"URL Protocol", u""},
      {key + u"\\DefaultIcon", u"", quoted + u",0"},
      {key + u"\\shell\\open\\command", u"", quoted + u" \"%1\""},
  };
}

std::optional<bool> titleBarDark(std::optional<std::uint32_t> appsUseLightTheme) {
  if (!appsUseLightTheme) return std::nullopt;
  // Any value other than 0 counts as light.
  return *appsUseLightTheme == 0;
}

}  // namespace tavro::host
