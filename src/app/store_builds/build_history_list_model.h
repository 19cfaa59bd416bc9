#pragma once
// One app's build history as the rows of its page.

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

#include "store_builds/store_build_records.h"
#include "util/record_list_model.h"

namespace tavro {

class AppLocalizations;

namespace storebuild {
/// A history row's subtitle: the date, and the duration once finished.
QString historySubtitle(const AppLocalizations& l10n, const StoreBuild& build, const QDateTime& now);
}  // namespace storebuild

class BuildHistoryListModel : public RecordListModel<storebuild::StoreBuild> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the app screen")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "buildId"
    TitleRole,                  ///< "title": "{version} (build {number})"
    SubtitleRole,               ///< "subtitle": date and duration, empty when none
    StatusRole,                 ///< "status": the wire key
    PartialRole,                ///< "partial"
    PlatformsRole,              ///< "platforms": "apple" or "android" per target, in order
  };
  Q_ENUM(Role)
  explicit BuildHistoryListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  void setBuilds(QList<storebuild::StoreBuild> builds) { assign(std::move(builds)); }

 protected:
  QString keyOf(const storebuild::StoreBuild& build) const override { return build.id(); }
  QVariant roleData(const storebuild::StoreBuild& build, int role) const override;
};

}  // namespace tavro
