#pragma once
// Plain text onto the system clipboard through one replaceable slot, so that
// tests record what is copied or make the copy fail.

#include <QString>
#include <functional>

namespace tavro {

/// Puts the text on the clipboard; false when it could not.
using ClipboardWriter = std::function<bool(const QString& text)>;

/// The process-wide slot; its value is writeSystemClipboard.
extern ClipboardWriter clipboardWriter;

/// The application's clipboard; false without a GUI application or when the
/// clipboard does not hold the text afterwards.
bool writeSystemClipboard(const QString& text);

/// Through clipboardWriter.
inline bool copyToClipboard(const QString& text) { return clipboardWriter && clipboardWriter(text); }

}  // namespace tavro
