#pragma once
// The one route from a call a screen started to the snack bar: the call runs
// through `reportFailure`, a refusal of the service (other than 401 and 419:
// the session has already signed out) becomes `failed` with the catalog text
// of the operation, and the snack bar's host shows it. Outcomes and failures
// without a service answer (a copy, an address that did not open) are told
// through `inform`. App-wide; QML singleton "Notices".

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "api/api_error.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

class ApiException;

class NoticeController : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Notices)
  QML_SINGLETON

 public:
  /// The catalog text of an operation's refusal; none: the error's own text.
  using Wording = std::function<QString(const ApiException&)>;

  // No default argument: the engine must take the instance from create().
  explicit NoticeController(QObject* parent);
  /// Made on first use, a child of the application object.
  static NoticeController* instance();
  static NoticeController* create(QQmlEngine*, QJSEngine*);

  /// Runs a call a screen started; true when it succeeded. A refusal ends
  /// as `failed` while `owner` lives, told by `wording`.
  QCoro::Task<bool> reportFailure(QCoro::Task<> call, QPointer<QObject> owner, Wording wording = {});
  /// A refusal met by code that undoes its own change first (a removal shown
  /// at once, put back): the same as `reportFailure`'s end.
  void reportRefusal(const ApiException& error, const Wording& wording = {});
  /// An outcome, or a failure that had no service answer, already worded.
  Q_INVOKABLE void inform(const QString& message);
  /// An outcome with an action, which runs once when the person taps it.
  void inform(const QString& message, const QString& actionLabel, std::function<void()> action);

 signals:
  /// A call a screen started was refused: `error.message` is what to show.
  void failed(const tavro::ApiError& error);
  /// A message for the snack bar that is not a refusal of the service.
  void informed(const QString& message);
};

}  // namespace tavro
