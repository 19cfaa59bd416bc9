#pragma once
// Every wait and deadline of the API client, so tests can shorten them.

#include <chrono>

namespace tavro {

struct ApiTimings {
  using ms = std::chrono::milliseconds;
  ms jsonHead{25'000};           ///< a JSON call, until the response head
  ms jsonBody{25'000};           ///< then until the whole body
  ms healthProbe{6'000};         ///< the whole health probe of a mirror
  ms streamHead{90'000};         ///< a reply stream, until the response head
  ms streamFirstByte{45'000};    ///< from listening until the first body chunk
  ms streamRefusalBody{25'000};  ///< reading the body of a refused stream
  ms upload{300'000};            ///< uploads, raw bytes and forms: head, then body
  ms download{120'000};          ///< downloads: head, then body
};

}  // namespace tavro
