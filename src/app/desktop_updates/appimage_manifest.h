#pragma once
// The AppImage release described by a JSON manifest on the update server.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QUrl>
#include <chrono>

#include "appimage_updater.h"

namespace tavro {

/// The release a manifest's JSON names; throws DesktopUpdateException
/// ("bad_url" without a usable "url", "download" when it is not a JSON object).
AppImageRelease appImageReleaseFromManifest(const QByteArray& json);

/// GETs the manifest (an allowed address only) and reads it; throws
/// DesktopUpdateException "download" with "manifeste : HTTP <status>" or
/// "manifeste : <error>".
QCoro::Task<AppImageRelease> fetchAppImageManifest(QUrl manifest,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace tavro
