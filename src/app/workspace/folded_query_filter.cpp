#include "workspace/folded_query_filter.h"

#include <QChar>
#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavro {

namespace {

// Every character that lowering changes, by what it lowers to: the
// characters a lower-case character of the query may stand for in the file.
// Made once; about 1,400 pairs.
const std::vector<std::pair<char32_t, char32_t>>& foldFilterUppers() {
  static const std::vector<std::pair<char32_t, char32_t>> pairs = [] {
    std::vector<std::pair<char32_t, char32_t>> made;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const char32_t lower = QChar::toLower(c);
      if (lower != c) made.emplace_back(lower, c);
    }
    std::sort(made.begin(), made.end());
    return made;
  }();
  return pairs;
}

int foldFilterEncode(char32_t c, uchar* out) {
  if (c < 0x80) {
    out[0] = uchar(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = uchar(0xC0 | (c >> 6));
    out[1] = uchar(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = uchar(0xE0 | (c >> 12));
    out[1] = uchar(0x80 | ((c >> 6) & 0x3F));
    out[2] = uchar(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = uchar(0xF0 | (c >> 18));
  out[1] = uchar(0x80 | ((c >> 12) & 0x3F));
  out[2] = uchar(0x80 | ((c >> 6) & 0x3F));
  out[3] = uchar(0x80 | (c & 0x3F));
  return 4;
}

// One character of the query, decoded strictly: its code point and length,
// or a length of 0 for anything but the shortest form of a valid one.
std::pair<char32_t, int> foldFilterDecode(const uchar* s, qsizetype n) {
  const uchar b = s[0];
  if (b < 0x80) return {b, 1};
  int length = 0;
  char32_t c = 0;
  if (b >= 0xC2 && b < 0xE0) {
    length = 2;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    c = b & 0x07;
  }
  if (length == 0 || n < length) return {0, 0};
  for (int i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (s[i] & 0x3F);
  }
  const bool valid = length == 2 || (length == 3 ? c >= 0x800 && (c < 0xD800 || c > 0xDFFF)
                                                 : c >= 0x10000 && c <= 0x10FFFF);
  return valid ? std::pair{c, length} : std::pair<char32_t, int>{0, 0};
}

// How often a byte is met in text and code, roughly, to compare the
// places of the piece: spaces, common letters and the lead bytes of
// non-Latin scripts are everywhere; continuation bytes spread over 64 values.
int foldFilterByteCost(uchar b) {
  if (b == ' ') return 255;
  if (b >= 0xC2 && b <= 0xEF) return 220;  // lead bytes of two- and three-byte characters
  if (b >= 'a' && b <= 'z') return std::string_view("etaoinsrhldcum").find(char(b)) != std::string_view::npos ? 200 : 120;
  if (b >= 0x80 && b <= 0xBF) return 50;
  if (b >= 'A' && b <= 'Z') return 60;
  if (b >= '0' && b <= '9') return 80;
  if (b == '\n' || b == '\t' || std::string_view(",.;:()[]{}=-/\"'*<>").find(char(b)) != std::string_view::npos)
    return 100;
  if (b >= 0xF0 && b <= 0xF4) return 60;
  if (b < 0x80) return 30;
  return 1;  // bytes no valid text holds
}

}  // namespace

FoldedQueryFilter::FoldedQueryFilter(QByteArrayView query) {
  const auto& uppers = foldFilterUppers();
  const auto* s = reinterpret_cast<const uchar*>(query.data());
  const qsizetype n = query.size();
  // Each character of the query with the bytes each of its bytes may be
  // in the file, when every character that lowers to it has as many bytes:
  // a run of such characters stands in the file as it stands in the
  // lowered text, byte for byte. Others end the run: U+FFFD (any malformed
  // byte), a combining dot above and "i" (U+0130 lowers to both), "k" (the
  // Kelvin sign), a sharp s (its capital has three bytes).
  std::vector<ByteSet> run;
  std::vector<ByteSet> best;
  for (qsizetype at = 0; at <= n;) {
    const auto [c, length] = at < n ? foldFilterDecode(s + at, n - at) : std::pair<char32_t, int>{0, 0};
    bool fixed = length > 0 && c != 'i' && c != 0x307 && c != 0xFFFD && QChar::toLower(c) == c;
    std::array<ByteSet, 4> bytes{};
    if (fixed) {
      const auto put = [&](char32_t from) {
        uchar encoded[4];
        if (foldFilterEncode(from, encoded) != length) return false;
        for (int i = 0; i < length; ++i) bytes[size_t(i)][encoded[i] >> 6] |= quint64(1) << (encoded[i] & 63);
        return true;
      };
      put(c);
      const auto first = std::lower_bound(uppers.begin(), uppers.end(), std::pair<char32_t, char32_t>{c, 0});
      for (auto it = first; fixed && it != uppers.end() && it->first == c; ++it) fixed = put(it->second);
    }
    if (!fixed) {
      if (run.size() > best.size()) best = std::move(run);
      run.clear();
      at += std::max(length, 1);
      continue;
    }
    run.insert(run.end(), bytes.begin(), bytes.begin() + length);
    at += length;
  }
  if (best.empty()) return;

  // The scan compares two places of the piece first: those whose bytes
  // are rarest, among places of at most four possible bytes.
  const auto cost = [](const ByteSet& set) {
    int total = 0;
    int count = 0;
    for (int b = 0; b < 256; ++b) {
      if ((set[size_t(b >> 6)] >> (b & 63)) & 1) {
        total += foldFilterByteCost(uchar(b));
        ++count;
      }
    }
    return count > kMaxProbeBytes ? -1 : total;
  };
  std::vector<int> costs;
  for (const ByteSet& set : best) costs.push_back(cost(set));
  const auto pick = [&](qsizetype skip) {
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < qsizetype(costs.size()); ++i) {
      if (i == skip || costs[size_t(i)] < 0) continue;
      if (chosen < 0 || costs[size_t(i)] < costs[size_t(chosen)]) chosen = i;
    }
    return chosen;
  };
  const qsizetype first = pick(-1);
  if (first < 0) return;
  qsizetype second = pick(first);
  if (second < 0) second = first;
  const auto fill = [&](qsizetype offset, std::array<uchar, kMaxProbeBytes>& out) {
    int count = 0;
    for (int b = 0; b < 256; ++b) {
      if ((best[size_t(offset)][size_t(b >> 6)] >> (b & 63)) & 1) out[size_t(count++)] = uchar(b);
    }
    // Unused slots repeat the first byte, so the scan compares four always.
    for (int i = count; i < kMaxProbeBytes; ++i) out[size_t(i)] = out[0];
  };
  probeA_ = std::min(first, second);
  probeB_ = std::max(first, second);
  fill(probeA_, bytesA_);
  fill(probeB_, bytesB_);
  allowed_ = std::move(best);
}

bool FoldedQueryFilter::matchesAt(const char* at) const {
  for (qsizetype i = 0; i < qsizetype(allowed_.size()); ++i) {
    if (!allows(i, uchar(at[i]))) return false;
  }
  return true;
}

qsizetype FoldedQueryFilter::find(QByteArrayView haystack, qsizetype from) const {
  const qsizetype length = qsizetype(allowed_.size());
  const qsizetype size = haystack.size();
  if (length == 0 || from < 0) return -1;
  const qsizetype lastStart = size - length;
  const char* text = haystack.data();
  qsizetype i = from;
#if defined(__SSE2__)
  const auto any = [](__m128i v, const std::array<uchar, kMaxProbeBytes>& bytes) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(bytes[0]))),
                                     _mm_cmpeq_epi8(v, _mm_set1_epi8(char(bytes[1])))),
                        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(bytes[2]))),
                                     _mm_cmpeq_epi8(v, _mm_set1_epi8(char(bytes[3])))));
  };
  for (; i + 15 <= lastStart; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + probeA_));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + probeB_));
    auto candidates = unsigned(_mm_movemask_epi8(_mm_and_si128(any(a, bytesA_), any(b, bytesB_))));
    while (candidates != 0) {
      const qsizetype at = i + std::countr_zero(candidates);
      if (matchesAt(text + at)) return at;
      candidates &= candidates - 1;
    }
  }
#endif
  for (; i <= lastStart; ++i) {
    if (matchesAt(text + i)) return i;
  }
  return -1;
}

}  // namespace tavro
