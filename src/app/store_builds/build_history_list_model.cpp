#include "store_builds/build_history_list_model.h"

#include <QStringList>

#include "l10n/app_localizations.h"
#include "store_builds/build_views.h"
#include "store_builds/store_build_texts.h"
#include "util/clock.h"

namespace tavro {

namespace storebuild {

QString historySubtitle(const AppLocalizations& l10n, const StoreBuild& build, const QDateTime& now) {
  QStringList parts;
  if (const std::optional<QDateTime> at = build.finishedAt()  ? build.finishedAt()
                                          : build.startedAt() ? build.startedAt()
                                                              : build.queuedAt())
    parts << buildDateTime(l10n, *at);
  if (build.finished())
    if (const std::optional<qint64> ms = build.durationMs(now)) parts << buildDurationText(l10n, *ms);
  return parts.join(QStringLiteral(" · "));
}

}  // namespace storebuild

using namespace storebuild;

namespace {
const AppLocalizations& historyCatalog() { return AppLocalizations::of(); }
}  // namespace

QHash<int, QByteArray> BuildHistoryListModel::roleNames() const {
  return {{IdRole, "buildId"},         {TitleRole, "title"},     {SubtitleRole, "subtitle"},
          {StatusRole, "status"},      {PartialRole, "partial"}, {PlatformsRole, "platforms"}};
}

QVariant BuildHistoryListModel::roleData(const StoreBuild& build, int role) const {
  switch (role) {
    case IdRole: return build.id();
    case TitleRole: return historyCatalog().storeBuildVersionNumber(build.versionName(), build.buildNumber().value_or(0));
    case SubtitleRole: return historySubtitle(historyCatalog(), build, tavroNow());
    case StatusRole: return tavro::keyOf(build.status());
    case PartialRole: return build.partial();
    case PlatformsRole: {
      QStringList platforms;
      for (BuildTarget target : build.targets())
        platforms << (target == BuildTarget::iosIpa ? QStringLiteral("apple") : QStringLiteral("android"));
      return platforms;
    }
  }
  return {};
}

}  // namespace tavro

#include "moc_build_history_list_model.cpp"
