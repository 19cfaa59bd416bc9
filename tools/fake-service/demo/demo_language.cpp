/*
 * Picks one of six languages from an Accept-Language header, with English for an empty or unknown
 * one, and then the wording in that language, whose {} marks demoFill replaces.
 */
#include "demo/demo_language.h"

#include <algorithm>
#include <cctype>

namespace tavro::fake {

std::string demoLanguage(const std::string& acceptLanguage) {
  // The first range's primary tag: "pt-BR, en;q=0.5" answers in Portuguese.
  std::string tag = acceptLanguage.substr(0, acceptLanguage.find_first_of(",;-_ "));
  std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* known : {"ar", "de", "en", "es", "fr", "pt"})
    if (tag == known) return tag;
  return "en";
}

std::string demoLanguageOf(const Request& request) { return demoLanguage(request.header("Accept-Language")); }

const char* DemoWords::in(const std::string& language) const {
  if (language == "ar") return ar;
  if (language == "de") return de;
  if (language == "es") return es;
  if (language == "fr") return fr;
  if (language == "pt") return pt;
  return en;
}

std::string demoFill(const std::string& text, const std::string& value) {
  std::string out = text;
  // The search goes on behind the inserted value, so a value that itself contains {} is not filled
  // again and the loop ends.
  for (size_t at = out.find("{}"); at != std::string::npos; at = out.find("{}", at + value.size()))
    out.replace(at, 2, value);
  return out;
}

}  // namespace tavro::fake
