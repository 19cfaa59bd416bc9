#pragma once
// App commands: one process-wide broadcast that the desktop shortcuts feed and
// the command receiver above the chat screen obeys. Commands arrive after the
// announcing code has returned; nobody listening means the command is lost.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tavro {

class AppCommands : public QObject {
  Q_OBJECT

 public:
  enum class AppCommand { newConversation, openSettings };
  Q_ENUM(AppCommand)

  explicit AppCommands(QObject* parent);
  /// Made on first use, never closed.
  static AppCommands* instance();
  static void dispatch(AppCommand command);

 signals:
  /// The broadcast (`AppCommands.stream`).
  void command(tavro::AppCommands::AppCommand command);
};

using AppCommand = AppCommands::AppCommand;

}  // namespace tavro
