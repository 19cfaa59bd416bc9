/*
 * Queues app commands on one shared object, made on first use and parented to the application, and
 * broadcasts them as a signal.
 */
#include "desktop/app_commands.h"

#include <QCoreApplication>
#include <QPointer>

namespace tavro {

AppCommands::AppCommands(QObject* parent) : QObject(parent) {}

AppCommands* AppCommands::instance() {
  static QPointer<AppCommands> shared;
  if (!shared) shared = new AppCommands(QCoreApplication::instance());
  return shared;
}

void AppCommands::dispatch(AppCommand command) {
  // Delivery needs the event loop of the shared object's thread to run.
  QMetaObject::invokeMethod(instance(), [command] { emit instance()->command(command); }, Qt::QueuedConnection);
}

}  // namespace tavro

#include "moc_app_commands.cpp"
