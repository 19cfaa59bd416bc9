#pragma once
// What the checklist actions open on the screen, for QML: each need leaves
// as a signal (an account form, the wizard, the created-key dialog, the
// store-app guide) and the screen answers when what it opened closes. A
// screen that runs actions holds one and hands its `context()` on.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "store_builds/checklist_actions.h"

namespace tavro {

class ChecklistActionsController : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("store_builds/store_build_controller.h")
  QML_ELEMENT
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller WRITE setController NOTIFY controllerChanged)
  /// The action running now (an action that calls the service), for its row's spinner.
  Q_PROPERTY(QString running READ running NOTIFY runningChanged)

 public:
  explicit ChecklistActionsController(QObject* parent = nullptr);

  StoreBuildController* controller() const { return controller_; }
  void setController(StoreBuildController* controller);
  QString running() const { return running_; }
  /// The screen's side of the actions, alive as long as this object.
  ChecklistContext context();

  /// Runs an action for the app; `onEditApp` empty: the wizard is asked for.
  Q_INVOKABLE void run(const QString& appId, const QString& action, const QString& itemKey);
  /// {name, language, identifier} for the store-app guide of the app ("google" or "apple").
  Q_INVOKABLE QVariantMap storeAppGuide(const QString& appId, const QString& storeKey) const;
  /// The account form closed: the linked account's id, or "".
  Q_INVOKABLE void accountFormClosed(const QString& accountId);
  /// The wizard, the created-key dialog or the store-app guide closed.
  Q_INVOKABLE void closed();

 signals:
  void controllerChanged();
  void runningChanged();
  void accountFormRequested(const QString& storeKey);
  void wizardRequested(const QString& appId);
  void keyCreatedDialogRequested(const QString& appId);
  void storeAppGuideRequested(const QString& appId, const QString& storeKey);
  void accountFormDone(const QString& accountId);
  void closedDone();
  /// An action ran to its end: `succeeded` unless it ended on a refusal (already told).
  void finished(const QString& action, bool succeeded);

 private:
  QCoro::Task<> runAction(QString appId, QString action, QString itemKey);
  QPointer<StoreBuildController> controller_;
  QString running_;
};

}  // namespace tavro
