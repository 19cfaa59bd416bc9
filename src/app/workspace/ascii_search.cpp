#include "workspace/ascii_search.h"

#include <QChar>
#include <array>
#include <bit>
#include <cstring>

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

namespace {

// The lower case of one character as QString::toLower writes it; only
// U+0130 lowers to two characters.
Q_ALWAYS_INLINE char* foldPutLowerUtf8(char32_t c, char* out) {
  if (Q_UNLIKELY(c == 0x130)) {
    *out++ = 'i';
    *out++ = char(0xCC);
    *out++ = char(0x87);
    return out;
  }
  c = QChar::toLower(c);
  if (c < 0x80) {
    *out++ = char(c);
  } else if (c < 0x800) {
    *out++ = char(0xC0 | (c >> 6));
    *out++ = char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = char(0xE0 | (c >> 12));
    *out++ = char(0x80 | ((c >> 6) & 0x3F));
    *out++ = char(0x80 | (c & 0x3F));
  } else {
    *out++ = char(0xF0 | (c >> 18));
    *out++ = char(0x80 | ((c >> 12) & 0x3F));
    *out++ = char(0x80 | ((c >> 6) & 0x3F));
    *out++ = char(0x80 | (c & 0x3F));
  }
  return out;
}

// Two-byte characters (Latin, Greek, Cyrillic, Hebrew, Arabic...) lowered
// through a table, and the three-byte ones that lowering leaves alone (CJK,
// Hangul, most symbols) told by a bitmap, both made once: most of the
// non-ASCII text a search meets.
struct FoldTables {
  std::array<char16_t, 0x800> lower{};
  std::array<quint64, 0x10000 / 64> unchanged{};
  FoldTables() {
    for (char32_t c = 0; c < 0x800; ++c) lower[c] = char16_t(QChar::toLower(c));
    for (char32_t c = 0x800; c < 0x10000; ++c) {
      if (c != 0x130 && (c < 0xD800 || c > 0xDFFF) && QChar::toLower(c) == c)
        unchanged[c / 64] |= quint64(1) << (c % 64);
    }
  }
  bool keeps(char32_t c) const { return (unchanged[c / 64] >> (c % 64)) & 1; }
};

// Upper-case ASCII letters of 8 bytes below 0x80 lowered at once.
Q_ALWAYS_INLINE quint64 foldLowerAsciiWord(quint64 w) {
  constexpr quint64 kOnes = 0x0101010101010101ULL;
  const quint64 aboveZ = w + kOnes * (0x7F - 'Z');
  const quint64 fromA = w + kOnes * (0x80 - 'A');
  return w | (((fromA ^ aboveZ) & (kOnes * 0x80)) >> 2);
}

}  // namespace

void appendFoldedUtf8(QByteArrayView bytes, QByteArray& out, bool textStart) {
  static const FoldTables tables;
  const auto* s = reinterpret_cast<const uchar*>(bytes.data());
  const uchar* const end = s + bytes.size();
  // Qt's decoder drops a byte-order mark at the very start.
  if (textStart && end - s >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) s += 3;
  const qsizetype at = out.size();
  // A byte gives at most three: a malformed one becomes U+FFFD.
  out.resize(at + bytes.size() * 3 + 8);
  char* o = out.data() + at;
  while (s < end) {
    // Runs of ASCII a word at a time.
    while (end - s >= 8) {
      quint64 w;
      std::memcpy(&w, s, 8);
      if (w & 0x8080808080808080ULL) break;
      w = foldLowerAsciiWord(w);
      std::memcpy(o, &w, 8);
      s += 8;
      o += 8;
    }
    if (s == end) break;
    const uchar b = *s;
    if (b < 0x80) {
      *o++ = char(b >= 'A' && b <= 'Z' ? b | 0x20 : b);
      ++s;
      continue;
    }
    if (b >= 0xC2 && b < 0xE0 && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
      const char16_t raw = char16_t(((b & 0x1F) << 6) | (s[1] & 0x3F));
      const char16_t c = tables.lower[raw];
      s += 2;
      if (Q_UNLIKELY(raw == 0x130)) {
        o = foldPutLowerUtf8(raw, o);
      } else if (Q_LIKELY(c >= 0x80 && c < 0x800)) {
        *o++ = char(0xC0 | (c >> 6));
        *o++ = char(0x80 | (c & 0x3F));
      } else {
        o = foldPutLowerUtf8(c, o);
      }
      continue;
    }
    if ((b & 0xF0) == 0xE0 && end - s >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
      const char32_t c = ((b & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
      if (c >= 0x800 && tables.keeps(c)) {  // surrogates are not in the bitmap
        std::memcpy(o, s, 3);
        o += 3;
        s += 3;
        continue;
      }
    }
    // Longer sequences checked as Qt checks them: shortest form, no
    // surrogates, nothing past U+10FFFF; else this byte alone is U+FFFD.
    char32_t c = 0;
    int length = 0;
    if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      length = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      c = b & 0x07;
      length = 4;
    }
    bool valid = length > 0 && end - s >= length;
    for (int i = 1; valid && i < length; ++i) {
      valid = (s[i] & 0xC0) == 0x80;
      c = (c << 6) | (s[i] & 0x3F);
    }
    if (valid) {
      valid = length == 3 ? c >= 0x800 && (c < 0xD800 || c > 0xDFFF) : c >= 0x10000 && c <= 0x10FFFF;
    }
    if (valid) {
      s += length;
      o = foldPutLowerUtf8(c, o);
    } else {
      ++s;
      *o++ = char(0xEF);
      *o++ = char(0xBF);
      *o++ = char(0xBD);
    }
  }
  out.resize(o - out.data());
}

}  // namespace tavro
