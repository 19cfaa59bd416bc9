/*
 * Maps each registered app's record to the named values a QML delegate reads. A role needs an
 * entry in both roleNames and roleData: the first gives QML the name, the second the value.
 */
#include "store_builds/build_app_list_model.h"

namespace tavro {

QHash<int, QByteArray> BuildAppListModel::roleNames() const {
  return {{IdRole, "appId"},
          {NameRole, "name"},
          {VersionNameRole, "versionName"},
          {NextBuildNumberRole, "nextBuildNumber"},
          {AndroidRole, "android"},
          {IosRole, "ios"},
          {IconUrlRole, "iconUrl"},
          {StackRole, "stack"},
          {LastBuildIdRole, "lastBuildId"},
          {LastBuildStatusRole, "lastBuildStatus"},
          {LastBuildActiveRole, "lastBuildActive"}};
}

// Absent optional values become empty strings, so delegates test for "" rather than undefined.
QVariant BuildAppListModel::roleData(const storebuild::BuildApp& app, int role) const {
  switch (role) {
    case IdRole: return app.id();
    case NameRole: return app.name();
    case VersionNameRole: return app.versionName();
    case NextBuildNumberRole: return app.nextBuildNumber();
    case AndroidRole: return app.android();
    case IosRole: return app.ios();
    case IconUrlRole: return app.iconUrl().value_or(QString());
    case StackRole: return app.stack().value_or(QString());
    case LastBuildIdRole: return app.lastBuild() ? app.lastBuild()->id() : QString();
    // The qualified name is needed: inside this class, the member keyOf(app) would hide the free
    // function.
    case LastBuildStatusRole: return app.lastBuild() ? tavro::keyOf(app.lastBuild()->status()) : QString();
    case LastBuildActiveRole: return app.lastBuild() && app.lastBuild()->active();
  }
  return {};
}

}  // namespace tavro

#include "moc_build_app_list_model.cpp"
