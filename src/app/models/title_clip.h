#pragma once

#include <QString>

namespace tavro {

/// A title of at most 42 characters as it is; a longer one cut to its first
/// 40, trimmed, followed by "…". The cut never splits a surrogate pair.
inline QString clipTitle(const QString& title) {
  if (title.size() <= 42) return title;
  qsizetype cut = 40;
  if (title.at(cut - 1).isHighSurrogate()) --cut;
  return title.left(cut).trimmed() + QChar(0x2026);
}

}  // namespace tavro
