#pragma once
// Reading one file out of a multipart form sent to the fake service.

#include <string>

#include "fake_service.h"

namespace tavro::fake {

struct FormFile {
  std::string name;
  std::string mime;
  std::string bytes;
};

/// The attachment kind the service gives a file of that MIME type.
std::string attachmentKindOf(const std::string& mime);

/// The part named `field` of a multipart body; false when there is none.
bool formFile(const Request& request, const std::string& field, FormFile& out);

}  // namespace tavro::fake
