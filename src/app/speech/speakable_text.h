#pragma once
// Markdown into text a speech engine can read, and that text into pieces an
// engine takes in one go. Shared by read-aloud and voice mode.

#include <QString>
#include <QStringList>

namespace tavro {

/// Plain prose from Markdown: code blocks, addresses, table rules and marks
/// go; link and image texts, table cells and list items stay.
QString speakableText(const QString& markdown);

/// Trimmed chunks of at most 600 characters, cut at sentence ends and then
/// between words; never across two paragraphs.
QStringList speechChunks(const QString& text);

/// The engine languages to try for an interface language, best first.
QStringList ttsLanguageCandidates(const QString& language);

/// Removes the Markdown marks that `speakableText` leaves inside a piece of a
/// reply still being written (lone backticks, stars, underscores, headings).
QString cleanSpokenText(const QString& text);

}  // namespace tavro
