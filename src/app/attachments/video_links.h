#pragma once
// Video links written into the composer: recognising a video-site link, the
// text with a link inserted, and the limit lines of the attach menu.

#include <QString>
#include <optional>

namespace tavro {

class AiFeatures;
class AppLocalizations;

/// The 11-character video id of a watch, short, live, embed or short-domain link.
std::optional<QString> youtubeVideoId(const QString& text);
/// The text with the link appended after a space where needed, and one space after it.
QString insertLink(const QString& text, const QString& link);
/// "watches up to N min": nothing without features or a limit of at least one minute.
std::optional<QString> youtubeLimitsDetail(const AppLocalizations& l10n, const AiFeatures* features);
/// The media size (and keeping time) line when video input is on with a size limit.
std::optional<QString> mediaLimitsDetail(const AppLocalizations& l10n, const AiFeatures& features);

}  // namespace tavro
