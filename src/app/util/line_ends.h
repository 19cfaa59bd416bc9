#pragma once
// Finding line ends (CR or LF) in UTF-16 text or in UTF-8 bytes many code
// units at a time: the hot loop of the event-stream parser and of splitting
// texts into lines. CR and LF never occur inside a UTF-8 sequence, so bytes
// need no decoding first.

#include <QtGlobal>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavro {

/// The positions of the CRs and LFs of `p[from, n)`, in order: a bit mask
/// of each block of 64 code units is made at once and read bit by bit.
/// `Unit` is `char16_t` (UTF-16) or `char` (UTF-8).
template <typename Unit>
class LineEnds {
  static_assert(sizeof(Unit) == 1 || sizeof(Unit) == 2);

 public:
  LineEnds(const Unit* p, qsizetype from, qsizetype n) : p_(p), n_(n), block_(from) { load(); }

  /// The next position, `n` after the last.
  qsizetype next() {
    while (mask_ == 0) {
      block_ += kBlock;
      if (block_ >= n_) return n_;
      load();
    }
    const qsizetype at = block_ + __builtin_ctzll(mask_);
    mask_ &= mask_ - 1;
    return at;
  }

 private:
  static constexpr qsizetype kBlock = 64;

  static bool isEnd(Unit c) { return c == Unit('\r') || c == Unit('\n'); }

  void load() {
    if (block_ >= n_) {
      mask_ = 0;
      return;
    }
    const Unit* p = p_ + block_;
    const qsizetype rest = n_ - block_;
    if (rest < kBlock) {
#if defined(__SSE2__)
      // The last block of a range (most of a short one) read many units at
      // a time too, through loads that end at the range's end and overlap
      // what was read before: a unit's bit is the same either way.
      if (n_ >= kBlock) {
        mask_ = simdMask(p_ + n_ - kBlock) >> (kBlock - rest);
        return;
      }
      if (n_ >= kPart) {
        mask_ = 0;
        qsizetype i = 0;
        for (; i + kPart <= rest; i += kPart) mask_ |= partMask(p + i) << i;
        if (i < rest) mask_ |= partMask(p_ + n_ - kPart) >> (kPart - (rest - i)) << i;
        return;
      }
#endif
      mask_ = 0;
      for (qsizetype i = 0; i < rest; ++i) {
        if (isEnd(p[i])) mask_ |= std::uint64_t(1) << i;
      }
      return;
    }
#if defined(__SSE2__)
    mask_ = simdMask(p);
#else
    mask_ = 0;
    for (qsizetype i = 0; i < kBlock; ++i) {
      if (isEnd(p[i])) mask_ |= std::uint64_t(1) << i;
    }
#endif
  }

#if defined(__SSE2__)
  static constexpr qsizetype kPart = 16;

  // The ends among 16 units.
  static std::uint64_t partMask(const Unit* p) {
    if constexpr (sizeof(Unit) == 2) {
      const __m128i cr = _mm_set1_epi16('\r');
      const __m128i lf = _mm_set1_epi16('\n');
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
      const __m128i ends = _mm_packs_epi16(_mm_or_si128(_mm_cmpeq_epi16(a, cr), _mm_cmpeq_epi16(a, lf)),
                                           _mm_or_si128(_mm_cmpeq_epi16(b, cr), _mm_cmpeq_epi16(b, lf)));
      return unsigned(_mm_movemask_epi8(ends));
    } else {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(a, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(a, _mm_set1_epi8('\n')));
      return unsigned(_mm_movemask_epi8(ends));
    }
  }

  static std::uint64_t simdMask(const Unit* p) {
    std::uint64_t mask = 0;
    if constexpr (sizeof(Unit) == 2) {
      const __m128i cr = _mm_set1_epi16('\r');
      const __m128i lf = _mm_set1_epi16('\n');
      for (int part = 0; part < 4; ++part) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part + 8));
        // Each match is 0xFFFF; packing keeps one byte per character, in order.
        const __m128i ends = _mm_packs_epi16(_mm_or_si128(_mm_cmpeq_epi16(a, cr), _mm_cmpeq_epi16(a, lf)),
                                             _mm_or_si128(_mm_cmpeq_epi16(b, cr), _mm_cmpeq_epi16(b, lf)));
        mask |= std::uint64_t(unsigned(_mm_movemask_epi8(ends))) << (16 * part);
      }
    } else {
      const __m128i cr = _mm_set1_epi8('\r');
      const __m128i lf = _mm_set1_epi8('\n');
      for (int part = 0; part < 4; ++part) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf));
        mask |= std::uint64_t(unsigned(_mm_movemask_epi8(ends))) << (16 * part);
      }
    }
    return mask;
  }
#endif

  const Unit* p_;
  qsizetype n_;
  qsizetype block_;
  std::uint64_t mask_ = 0;
};

}  // namespace tavro
