/*
 * Decodes one non-ASCII sequence with full checks, for the cases the header's inline path does not
 * take. Each failure consumes one byte, so the bytes after it are examined anew.
 */
#include "util/utf8_to_utf16.h"

namespace tavro {

namespace utf8 {

const uchar* putSequence(const uchar* s, const uchar* end, char16_t*& out) {
  const uchar b = *s;
  // Lead bytes C0, C1 and F5 and above only start overlong or too large sequences.
  const qsizetype length = b < 0xC2 || b > 0xF4 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  // Keeps the lead byte's payload: five bits for length 2, four for 3, three for 4.
  char32_t c = b & (0x7F >> length);
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (length == 0 || end - s < length) {
    *out++ = u'\xFFFD';
    return s + 1;
  }
  for (qsizetype i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) {
      *out++ = u'\xFFFD';
      return s + 1;
    }
    c = (c << 6) | (s[i] & 0x3F);
  }
  if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    *out++ = u'\xFFFD';
    return s + 1;
  }
  // Above U+FFFF a surrogate pair is written; 0xD7C0 is 0xD800 less 0x10000 >> 10. U+1F600 gives
  // D83D DE00.
  if (c < 0x10000) {
    *out++ = char16_t(c);
  } else {
    *out++ = char16_t(0xD7C0 + (c >> 10));
    *out++ = char16_t(0xDC00 | (c & 0x3FF));
  }
  return s + length;
}

}  // namespace utf8

char16_t* putUtf8AsUtf16(const char* p, qsizetype n, char16_t* out, qsizetype readable) {
  return putUtf8AsUtf16Inline(p, n, out, readable);
}

}  // namespace tavro
