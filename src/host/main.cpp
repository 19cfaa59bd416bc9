// The host program: makes the application object and hands over to the library.
#include <QGuiApplication>

#include "main/tavro_main.h"

int main(int argc, char* argv[]) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  return tavro::runApp(app);
}
