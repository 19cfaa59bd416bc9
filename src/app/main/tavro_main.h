#pragma once
// The application library's entry, called by the host program.

class QGuiApplication;
class QQmlApplicationEngine;

namespace tavro {

/// Set-up that must run before the application object exists.
void prepareApplication();

/// Names and style of the application; called right after it is created.
void configureApplication(QGuiApplication& app);

/// The main QML file, as the engine loads it.
const char* mainQmlUrl();

/// Runs start-up and the event loop; returns the exit code.
int runApp(QGuiApplication& app);

}  // namespace tavro
