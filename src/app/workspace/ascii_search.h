#pragma once
// Byte searches behind search_files: most files are plain ASCII, where a
// search without regard to letter case needs no decoding and no lower-cased
// copy of the file.

#include <QByteArrayView>

namespace tavro {

/// True when no byte is above 0x7F.
bool isAsciiText(QByteArrayView bytes);

/// The first position at or after `from` where `needle` (ASCII, already lower
/// case) occurs in `haystack` with ASCII letters of either case; -1 when it
/// does not. Bytes above 0x7F only ever match themselves.
qsizetype findAsciiFolded(QByteArrayView haystack, QByteArrayView needle, qsizetype from = 0);

}  // namespace tavro

namespace tavro {

/// `bytes` as UTF-8 again after decoding them as Qt decodes them (a byte that
/// starts no valid sequence becomes U+FFFD, a byte-order mark first goes
/// when `bytes` start the text) and lower-casing each character as
/// QString::toLower does, appended to `out` in one pass. Line breaks stay
/// where they were counted in lines, so the n-th line of the result is the
/// n-th line of the input folded, and a line folded alone is the same.
void appendFoldedUtf8(QByteArrayView bytes, QByteArray& out, bool textStart = true);

}  // namespace tavro
