#pragma once
// The registered apps as the store-build screens list them; the controller
// brings the list to its state row by row.

#include <QtQml/qqmlregistration.h>

#include "store_builds/store_build_records.h"
#include "util/record_list_model.h"

namespace tavro {

class BuildAppListModel : public RecordListModel<storebuild::BuildApp> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the store-build state")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "appId": the app's id (the row's key)
    NameRole,                   ///< "name": as the service gave it
    VersionNameRole,            ///< "versionName"
    NextBuildNumberRole,        ///< "nextBuildNumber"
    AndroidRole,                ///< "android": builds for Android
    IosRole,                    ///< "ios": builds for iPhone
    IconUrlRole,                ///< "iconUrl": empty when none
    StackRole,                  ///< "stack": the creation's stack key, empty when unknown
    LastBuildIdRole,            ///< "lastBuildId": empty when never built
    LastBuildStatusRole,        ///< "lastBuildStatus": the wire key, empty when never built
    LastBuildActiveRole,        ///< "lastBuildActive": the last build is queued or running
  };
  Q_ENUM(Role)

  explicit BuildAppListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const storebuild::BuildApp& app) const override { return app.id(); }
  QVariant roleData(const storebuild::BuildApp& app, int role) const override;
};

}  // namespace tavro
