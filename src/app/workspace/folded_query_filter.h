#pragma once
// A filter on a file's raw bytes for a search without regard to letter case:
// it finds the places where a piece of the query may stand before anything
// is decoded, so that only the lines around them need folding.

#include <QByteArrayView>
#include <array>
#include <vector>

namespace tavro {

class FoldedQueryFilter {
 public:
  /// `query` is the UTF-8 of lower-cased text.
  explicit FoldedQueryFilter(QByteArrayView query);

  /// False when no piece of the query has a fixed form in the raw bytes
  /// (every character of it changes length when lowered, or is U+FFFD...):
  /// then every line has to be folded.
  bool usable() const { return !allowed_.empty(); }

  /// The first position at or after `from` where the raw bytes may hold the
  /// piece; -1 when they cannot. Any line whose text, decoded and lowered as
  /// appendFoldedUtf8 does, holds the query holds such a position.
  qsizetype find(QByteArrayView haystack, qsizetype from = 0) const;

 private:
  using ByteSet = std::array<quint64, 4>;
  static constexpr int kMaxProbeBytes = 4;

  bool allows(qsizetype offset, uchar byte) const { return (allowed_[offset][byte >> 6] >> (byte & 63)) & 1; }
  bool matchesAt(const char* at) const;

  std::vector<ByteSet> allowed_;  // the bytes that each byte of the piece may be in the raw text
  // The two offsets in the piece that the scan compares first, and their bytes.
  qsizetype probeA_ = 0;
  qsizetype probeB_ = 0;
  std::array<uchar, kMaxProbeBytes> bytesA_{};
  std::array<uchar, kMaxProbeBytes> bytesB_{};
};

}  // namespace tavro
