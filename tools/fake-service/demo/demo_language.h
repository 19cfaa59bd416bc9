#pragma once
// The language the fake service answers a request in: the first range of its
// Accept-Language when the demo speaks it, else English. Texts the demo writes
// itself come in the six languages of the program, one table entry each.

#include <string>

#include "fake_service.h"

namespace tavro::fake {

/// "pt-BR, en;q=0.5" gives "pt"; a language the demo does not speak gives "en".
std::string demoLanguage(const std::string& acceptLanguage);
/// The language of a request's answer.
std::string demoLanguageOf(const Request& request);

/// One text of the demo in each of its languages.
struct DemoWords {
  const char* ar;
  const char* de;
  const char* en;
  const char* es;
  const char* fr;
  const char* pt;

  /// The text in `language` (English for one the demo does not speak).
  const char* in(const std::string& language) const;
};

/// `text` with each "{}" replaced by `value`.
std::string demoFill(const std::string& text, const std::string& value);

}  // namespace tavro::fake
