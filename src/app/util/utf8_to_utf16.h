#pragma once
// UTF-8 bytes to UTF-16 code units, tolerantly: a byte that does not start a
// complete, shortest, valid sequence becomes one U+FFFD and decoding goes on
// with the next byte, as Qt's decoder does, so a piece of a text decoded
// alone reads as it would in the whole text.

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavro {

namespace utf8 {

/// One sequence starting at a byte of 0x80 or above, checked in full: the
/// character is written and the bytes after the first are skipped, or the
/// byte becomes one U+FFFD. Returns the next byte to read.
const uchar* putSequence(const uchar* s, const uchar* end, char16_t*& out);

/// The characters at `s` while its bytes are 0x80 or above, up to `end`;
/// two- and three-byte characters, most of the non-ASCII text, inline.
Q_ALWAYS_INLINE const uchar* putOthers(const uchar* s, const uchar* end, char16_t*& out) {
  do {
    const uchar b = *s;
    if (b >= 0xC2 && b < 0xE0 && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
      *out++ = char16_t(((b & 0x1F) << 6) | (s[1] & 0x3F));
      s += 2;
      continue;
    }
    if ((b & 0xF0) == 0xE0 && end - s >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
      const char16_t c = char16_t(((b & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
      if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
        *out++ = c;
        s += 3;
        continue;
      }
    }
    s = putSequence(s, end, out);
  } while (s < end && *s >= 0x80);
  return s;
}

}  // namespace utf8

/// Decodes `p[0, n)` into `out`, which has room for `n` code units (a byte
/// never gives more than one), and returns the end of what was written.
/// With `readable` past `n`, the bytes up to `p + readable` may be read (not
/// decoded) to finish a run of ASCII in one step; `out` must then have room
/// for 16 units more than the text needs. Runs of ASCII go 16 bytes at a
/// time, other characters one at a time: text in other scripts mixes short
/// runs of both.
Q_ALWAYS_INLINE char16_t* putUtf8AsUtf16Inline(const char* p, qsizetype n, char16_t* out, qsizetype readable = 0) {
  auto s = reinterpret_cast<const uchar*>(p);
  const uchar* const end = s + n;
  const uchar* const last = s + (readable > n ? readable : n);
  while (s < end) {
#if defined(__SSE2__)
    if (last - s >= 16) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      // All 16 are widened; only the ASCII ones before the first other byte count.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
      const unsigned high = unsigned(_mm_movemask_epi8(bytes));
      const qsizetype ascii = high == 0 ? 16 : __builtin_ctz(high);
      s += ascii;
      out += ascii;
      if (s >= end) {
        out -= s - end;  // a run finished past the end
        break;
      }
      if (ascii == 16) continue;
      s = utf8::putOthers(s, end, out);
      continue;
    }
#else
    Q_UNUSED(last);
#endif
    const uchar b = *s;
    if (b < 0x80) {
      *out++ = b;
      ++s;
    } else {
      s = utf8::putOthers(s, end, out);
    }
  }
  return out;
}

/// The same, not inlined.
char16_t* putUtf8AsUtf16(const char* p, qsizetype n, char16_t* out, qsizetype readable = 0);

}  // namespace tavro
