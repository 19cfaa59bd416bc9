/*
 * Recognises links to one video site in typed text, adds a link to a draft, and words the limit
 * lines for video input. youtubeVideoId narrows its input step by step: text to URL, host against
 * a fixed list, path shape to a candidate, candidate against the id pattern; a failed step returns
 * nullopt. The functions keep no state between calls apart from constant tables, and the two limit
 * functions return nullopt when there is no usable limit to show.
 */
#include "attachments/video_links.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>

#include "l10n/app_localizations.h"
#include "models/ai_features.h"
#include "attachments/file_size.h"

namespace tavro {

namespace {

constexpr qsizetype kMaxVideoLinkLength = 2048;

bool isVideoSiteHost(const QString& host) {
  static const QStringList hosts{QStringLiteral("youtube.com"),       QStringLiteral("www.youtube.com"),
                                 QStringLiteral("m.youtube.com"),     QStringLiteral("music.youtube.com"),
                                 QStringLiteral("youtu.be"),          QStringLiteral("www.youtu.be")};
  // Exact, case-sensitive match, so the caller lowercases the host first; a longer name that
  // merely ends in a listed one is refused.
  return hosts.contains(host);
}

}  // namespace

std::optional<QString> youtubeVideoId(const QString& text) {
  QString link = text.trimmed();
  if (link.isEmpty() || link.size() > kMaxVideoLinkLength) return std::nullopt;
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
  if (!scheme.match(link).hasMatch()) link.prepend(QStringLiteral("https://"));
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  const QString urlScheme = url.scheme().toLower();
  if (urlScheme != QLatin1String("http") && urlScheme != QLatin1String("https")) return std::nullopt;
  if (!url.userInfo().isEmpty()) return std::nullopt;
  if (const int port = url.port(); port != -1 && port != 80 && port != 443) return std::nullopt;
  const QString host = url.host().toLower();
  if (!isVideoSiteHost(host)) return std::nullopt;
  const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString candidate;
  if (host.endsWith(QLatin1String("youtu.be"))) {
    if (segments.isEmpty()) return std::nullopt;
    candidate = segments.first();
  } else if (!segments.isEmpty() && segments.first() == QLatin1String("watch")) {
    candidate = QUrlQuery(url).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
  } else if (segments.size() >= 2 && QStringList{QStringLiteral("shorts"), QStringLiteral("live"),
                                                 QStringLiteral("embed"), QStringLiteral("v")}
                                         .contains(segments.first())) {
    candidate = segments.at(1);
  } else {
    return std::nullopt;
  }
  // The candidate's form is checked here for each link shape; a watch link without "v" arrives
  // empty and is refused.
  static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
  if (!id.match(candidate).hasMatch()) return std::nullopt;
  return candidate;
}

QString insertLink(const QString& text, const QString& link) {
  QString result = text;
  if (!result.isEmpty() && !result.endsWith(QLatin1Char(' ')) && !result.endsWith(QLatin1Char('\n')))
    result += QLatin1Char(' ');
  return result + link + QLatin1Char(' ');
}

std::optional<QString> youtubeLimitsDetail(const AppLocalizations& l10n, const AiFeatures* features) {
  if (!features) return std::nullopt;
  qint64 minutes = 0;
  const Json& options = features->options();
  if (options.is_object() && options.contains("video_input") && options["video_input"].is_object()) {
    const Json& value = options["video_input"].value("max_minutes", Json());
    if (value.is_number()) {
      // Rounded to whole minutes: 12.6 gives 13, while 0.4 gives 0 and so no line.
      minutes = qint64(std::llround(value.get<double>()));
    } else if (value.is_string()) {
      bool ok = false;
      minutes = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
      if (!ok) minutes = 0;
    }
  }
  if (minutes < 1) return std::nullopt;
  return l10n.attachYoutubeDetail(int(minutes));
}

std::optional<QString> mediaLimitsDetail(const AppLocalizations& l10n, const AiFeatures& features) {
  const AiLimits& limits = features.limits();
  if (!features.videoInput() || limits.videoInputMaxMb() <= 0) return std::nullopt;
  // The limit is in units of 1048576 bytes: 20 becomes 20971520.
  const QString size = formatFileSize(l10n, limits.videoInputMaxMb() * 1048576);
  if (limits.mediaKeepDays() < 1) return l10n.attachMediaDetailNoKeep(size);
  return l10n.attachMediaDetail(size, int(limits.mediaKeepDays()));
}

}  // namespace tavro
