#pragma once
// What a screen learns of a failed call that it started: the catalog text in
// the interface language and the kind of failure. The one route from a
// coroutine started in QML to the screen is `NoticeController::reportFailure`
// (services/notice_controller.h, QML singleton `Notices`); `reportFailure` below
// is its core, used directly only where a failure belongs to one control
// (an inline message by a field): silent on 401 and 419 (the session has
// already signed out).

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

namespace tavro {

class ApiException;

class ApiError {
  Q_GADGET
  QML_VALUE_TYPE(apiError)
  /// The catalog text that tells the person, in the interface language.
  Q_PROPERTY(QString message READ message CONSTANT)
  /// What kind of failure it was.
  Q_PROPERTY(tavro::ApiError::Kind kind READ kind CONSTANT)
  /// The service's error code ("too_many_guests", ...), empty when none.
  Q_PROPERTY(QString code READ code CONSTANT)
  /// The HTTP status; 0 when no answer arrived.
  Q_PROPERTY(int status READ status CONSTANT)

 public:
  enum class Kind {
    network,          ///< no answer
    captivePortal,    ///< a network's sign-in page answered
    invalidResponse,  ///< an answer that could not be read
    humanCheck,       ///< the human check was cancelled, failed or is unavailable
    sessionExpired,   ///< 401 or 419 (never reported: the session has signed out)
    notFound,         ///< 404
    invalidData,      ///< 422
    server,           ///< 5xx
    other,            ///< any other refusal
  };
  Q_ENUM(Kind)

  ApiError() = default;
  /// The failure with its text in the interface language (the catalog scope must exist).
  static ApiError from(const ApiException& error);
  /// The same failure told by the catalog text of the operation that met it.
  ApiError withMessage(QString message) const {
    ApiError out = *this;
    out.message_ = std::move(message);
    return out;
  }

  QString message() const { return message_; }
  Kind kind() const { return kind_; }
  QString code() const { return code_; }
  int status() const { return status_; }

  friend bool operator==(const ApiError&, const ApiError&) = default;

 private:
  QString message_;
  Kind kind_ = Kind::other;
  QString code_;
  int status_ = 0;
};

/// Runs a call that a screen started; true when it succeeded. An
/// ApiException ends as `report` while `owner` lives, except 401 and 419,
/// which stay silent. Other exceptions are programming errors and propagate.
QCoro::Task<bool> reportFailure(QCoro::Task<> call, QPointer<QObject> owner,
                                std::function<void(const ApiError&, const ApiException&)> report);
QCoro::Task<bool> reportFailure(QCoro::Task<> call, QPointer<QObject> owner,
                                std::function<void(const ApiError&)> report);

}  // namespace tavro
