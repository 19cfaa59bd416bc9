#pragma once
// A creation's archive saved on this computer, from the workspace or from
// the publication sheet.

#include <QCoroTask>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <optional>

namespace tavro {

class ApiClient;

/// Fetches a creation's archive and saves it as "<title>.zip"; the outcome
/// goes to the snack bar through `Notices` (nothing when the person cancelled;
/// a refusal only while `owner` lives).
QCoro::Task<> saveCreationArchive(ApiClient* api, QString messageId, QString title, std::optional<QRectF> origin,
                                  QPointer<QObject> owner);

}  // namespace tavro
