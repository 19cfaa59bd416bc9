/*
 * Turns one build into the rows of its results list and hands those rows to QML by role. Each row
 * starts with a key, the build's stored result is looked up by that key, and a shared helper sets
 * the pill from it before the file or store branch fills in the subtitle, detail and button. File
 * rows come first in target order, then Google and Apple when the build publishes there. Rows are
 * plain values made from the build, the texts and the given time, so a change in one of these
 * shows only after `resultRows` runs again.
 */
#include "store_builds/build_result_list_model.h"

#include <algorithm>

#include "attachments/file_size.h"
#include "l10n/app_localizations.h"
#include "store_builds/store_build_texts.h"
#include "util/format.h"
#include "util/shown_names.h"

namespace tavro {

namespace storebuild {

namespace {

// A missing result reads as pending only while the build is active. Once the build has ended it
// falls through to the last branch and reads as skipped, like a stored result that is neither ok
// nor failed.
void bpvPill(const AppLocalizations& l10n, const StoreBuild& build, const std::optional<BuildResult>& result, ResultRow& row) {
  if (!result && build.active()) {
    row.pill = l10n.storeBuildResultPending();
    row.tone = QStringLiteral("muted");
  } else if (result && result->ok()) {
    row.pill = l10n.storeBuildResultOk();
    row.tone = QStringLiteral("ok");
  } else if (result && result->failed()) {
    row.pill = l10n.storeBuildResultFailed();
    row.tone = QStringLiteral("danger");
  } else {
    row.pill = l10n.storeBuildResultSkipped();
    row.tone = QStringLiteral("muted");
  }
}

// Writes nothing for a missing or ok result, so callers can set the success subtitle first and
// call this afterwards without losing it.
void bpvStoreSubtitle(const AppLocalizations& l10n, const std::optional<BuildResult>& result, ResultRow& row) {
  if (!result) return;
  if (result->failed()) {
    row.subtitle = buildErrorText(l10n, result->error()).title;
    row.detail = result->detail().value_or(QString());
  } else if (result->skipped()) {
    // Another reason leaves the subtitle empty; the pill alone then says that the store was
    // skipped.
    if (result->reason() == QLatin1String("android_aab")) row.subtitle = l10n.storeBuildPublishSkippedAab();
    if (result->reason() == QLatin1String("ios_ipa")) row.subtitle = l10n.storeBuildPublishSkippedIpa();
  }
}

}  // namespace

QList<ResultRow> resultRows(const AppLocalizations& l10n, const StoreBuild& build, const QDateTime& now) {
  QList<ResultRow> rows;
  for (BuildTarget target : build.targets()) {
    ResultRow row;
    row.key = keyOf(target);
    // The list model identifies rows by key, so a target listed twice gives one row, at its first
    // position.
    if (std::any_of(rows.begin(), rows.end(), [&](const ResultRow& r) { return r.key == row.key; })) continue;
    row.icon = target == BuildTarget::iosIpa ? QStringLiteral("apple") : QStringLiteral("android");
    row.title = buildTargetTitle(l10n, target);
    const std::optional<BuildResult> result = build.result(row.key);
    bpvPill(l10n, build, result, row);
    const std::optional<BuildArtifact> artifact = build.artifact(target);
    bool expired = false;
    // A failure wins over an artifact: the error text is shown even when a file exists, and the
    // size and expiry are left out.
    if (result && result->failed()) {
      row.subtitle = buildErrorText(l10n, result->error()).title;
      row.detail = result->detail().value_or(QString());
    } else if (artifact) {
      row.subtitle = formatFileSize(l10n, artifact->size());
      if (artifact->expiresAt()) {
        // The limit is inclusive: a file expiring at 12:00:00 is already expired when `now` is
        // 12:00:00. A file without an expiry time stays downloadable.
        expired = *artifact->expiresAt() <= now;
        row.subtitle += QStringLiteral(" · ") +
                        (expired ? l10n.storeBuildDownloadExpired()
                                 : l10n.storeBuildDownloadExpires(formatDateSkeleton(
                                       *artifact->expiresAt(), l10n.localeName(), QStringLiteral("yMMMd"))));
      }
    }
    // A file can be offered before its result arrives, since a missing result is accepted here. A
    // failed or skipped target gets no button even if it has an artifact.
    if (artifact && !expired && (!result || result->ok())) row.button = QStringLiteral("download");
    rows << row;
  }
  if (build.publishGoogle()) {
    ResultRow row{.key = QStringLiteral("google"), .icon = QStringLiteral("shop"), .title = l10n.storeBuildGooglePlay()};
    const std::optional<BuildResult> result = build.result(row.key);
    bpvPill(l10n, build, result, row);
    if (result && result->ok()) {
      // The result's own version code comes first, then the build number, then 0. With no version
      // code and build number 42, the subtitle shows 42.
      const qint64 code = result->versionCode().value_or(build.buildNumber().value_or(0));
      row.subtitle = l10n.storeBuildGoogleResult(googleTrackName(l10n, result->track()), code);
      if (result->draft()) row.subtitle += QStringLiteral(" ") + l10n.storeBuildGoogleDraft();
      row.button = QStringLiteral("console");
      row.consoleUrl = result->consoleUrl().value_or(QStringLiteral("https://play.google.com/console"));
    }
    bpvStoreSubtitle(l10n, result, row);
    rows << row;
  }
  if (build.publishApple()) {
    ResultRow row{.key = QStringLiteral("apple"), .icon = QStringLiteral("plane"), .title = l10n.storeBuildTestFlight()};
    const std::optional<BuildResult> result = build.result(row.key);
    bpvPill(l10n, build, result, row);
    if (result && result->ok()) {
      row.subtitle = l10n.storeBuildAppleResult();
      row.button = QStringLiteral("console");
      row.consoleUrl = result->consoleUrl().value_or(QStringLiteral("https://appstoreconnect.apple.com/apps"));
    }
    bpvStoreSubtitle(l10n, result, row);
    rows << row;
  }
  return rows;
}

}  // namespace storebuild

using namespace storebuild;

QHash<int, QByteArray> BuildResultListModel::roleNames() const {
  return {{KeyRole, "resultKey"},     {IconRole, "icon"},     {TitleRole, "title"},
          {PillRole, "pill"},         {ToneRole, "tone"},     {SubtitleRole, "subtitle"},
          {DetailRole, "detail"},     {ButtonRole, "button"}, {ConsoleUrlRole, "consoleUrl"}};
}

QVariant BuildResultListModel::roleData(const ResultRow& row, int role) const {
  switch (role) {
    case KeyRole: return row.key;
    case IconRole: return row.icon;
    case TitleRole: return row.title;
    case PillRole: return row.pill;
    case ToneRole: return row.tone;
    case SubtitleRole: return row.subtitle;
    // Only this text passes through `shownText`, and only when read; the row itself keeps the raw
    // detail, which is what `ResultRow` comparison sees.
    case DetailRole: return shownText(row.detail);
    case ButtonRole: return row.button;
    case ConsoleUrlRole: return row.consoleUrl;
  }
  return {};
}

}  // namespace tavro

#include "moc_build_result_list_model.cpp"
