#pragma once
// The one dispatcher behind every readiness-check action (app screen, the
// wizard's check step, a failed build's actions), and the icon upload it
// shares with the wizard. What it opens on the screen (account forms, the
// wizard, the created-key dialog, the store-app guide) comes through
// `ChecklistContext`, so the same steps run from any screen and from tests.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "store_builds/build_files.h"
#include "store_builds/store_build_controller.h"
#include "store_builds/store_build_records.h"

namespace tavro {

class AppLocalizations;

/// What an action may open. A missing function counts as closed at once
/// with nothing; `owner` gone means the screen went away (ends silently).
struct ChecklistContext {
  QPointer<StoreBuildController> controller;
  QPointer<QObject> owner;
  /// The store's account form; the account it linked, or nothing.
  std::function<QCoro::Task<std::optional<storebuild::StoreAccount>>(storebuild::StoreKind)> addAccount;
  /// The app wizard on the app, at its identity step; ends when it closes.
  std::function<QCoro::Task<>(QString appId)> openWizard;
  /// The created-key dialog; ends when it closes.
  std::function<QCoro::Task<>(QString appId)> showKeystoreCreated;
  /// The guide to creating the app in a store's console; ends when it closes.
  std::function<QCoro::Task<>(storebuild::BuildApp app, storebuild::StoreKind store)> showCreateStoreApp;

  bool alive() const { return controller && owner && !controller->disposed(); }
};

/// The actions whose button shows busy while they run: they call the service.
bool checklistActionCallsServer(const QString& action);
/// The account a "check_account" of the item `key` concerns.
std::optional<QString> checklistAccountFor(const storebuild::BuildApp& app, const QString& key);
QString iconProblemText(const AppLocalizations& l10n, storebuild::IconProblem problem);

/// The values the store-app guide lets the person copy.
struct StoreAppGuideValues {
  QString name;
  /// The app's listing language by its own name, else the interface's, else its code.
  QString language;
  /// The package name for Google, the bundle id for Apple; empty when missing.
  QString identifier;
};
StoreAppGuideValues storeAppGuideValues(const storebuild::BuildApp& app, storebuild::StoreKind store,
                                        const QString& interfaceLanguage);

/// Runs one action for the app; false when it ended on a refusal it reported.
QCoro::Task<bool> runChecklistAction(ChecklistContext context, QString appId, QString action,
                                     std::optional<QString> key = std::nullopt,
                                     std::function<QCoro::Task<>()> onEditApp = {});

/// Picks an image, prepares it as an icon and uploads it to the app; the
/// bytes sent, or nothing (cancelled, a problem with the image, a refusal:
/// each already told in the snack bar).
QCoro::Task<std::optional<QByteArray>> pickAndUploadIcon(ChecklistContext context, QString appId);

}  // namespace tavro
