#include "workspace/ascii_search.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavro {

namespace {

bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

char folded(char c) { return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c; }

bool equalFolded(const char* text, const char* needle, qsizetype size) {
  for (qsizetype i = 0; i < size; ++i) {
    if (folded(text[i]) != needle[i]) return false;
  }
  return true;
}

}  // namespace

bool isAsciiText(QByteArrayView bytes) {
  const char* data = bytes.data();
  const qsizetype size = bytes.size();
  qsizetype i = 0;
#if defined(__SSE2__)
  for (; i + 64 <= size; i += 64) {
    const auto* block = reinterpret_cast<const __m128i*>(data + i);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                     _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
    if (_mm_movemask_epi8(any) != 0) return false;
  }
#endif
  unsigned char any = 0;
  for (; i < size; ++i) any |= static_cast<unsigned char>(data[i]);
  return any < 0x80;
}

qsizetype findAsciiFolded(QByteArrayView haystack, QByteArrayView needle, qsizetype from) {
  const qsizetype size = haystack.size();
  const qsizetype length = needle.size();
  if (from < 0) from = 0;
  if (length == 0) return from <= size ? from : -1;
  if (size - from < length) return -1;
  const char* text = haystack.data();
  const char* wanted = needle.data();
  // Candidates are the places where the first and the last byte match; a
  // letter matches in either case by setting the 0x20 bit, which turns
  // exactly the other case of that letter into it.
  const char first = wanted[0];
  const char last = wanted[length - 1];
  const char firstCase = isLowerLetter(first) ? 0x20 : 0;
  const char lastCase = isLowerLetter(last) ? 0x20 : 0;
  const qsizetype lastStart = size - length;
  qsizetype i = from;
#if defined(__SSE2__)
  const __m128i firstWanted = _mm_set1_epi8(first);
  const __m128i lastWanted = _mm_set1_epi8(last);
  const __m128i firstBit = _mm_set1_epi8(firstCase);
  const __m128i lastBit = _mm_set1_epi8(lastCase);
  for (; i + 15 <= lastStart; i += 16) {
    const __m128i heads = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), firstBit);
    const __m128i tails =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + length - 1)), lastBit);
    auto candidates = unsigned(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(heads, firstWanted), _mm_cmpeq_epi8(tails, lastWanted))));
    while (candidates != 0) {
      const qsizetype at = i + std::countr_zero(candidates);
      if (length <= 2 || equalFolded(text + at + 1, wanted + 1, length - 2)) return at;
      candidates &= candidates - 1;
    }
  }
#endif
  for (; i <= lastStart; ++i) {
    if (char(text[i] | firstCase) == first && char(text[i + length - 1] | lastCase) == last &&
        (length <= 2 || equalFolded(text + i + 1, wanted + 1, length - 2))) {
      return i;
    }
  }
  return -1;
}

}  // namespace tavro
