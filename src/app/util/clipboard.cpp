/*
 * Writes text to the GUI application's clipboard and reads it straight back, so a write that did
 * not stick gives false.
 */
#include "util/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavro {

ClipboardWriter clipboardWriter = writeSystemClipboard;

bool writeSystemClipboard(const QString& text) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || !app->clipboard()) return false;
  app->clipboard()->setText(text);
  return app->clipboard()->text() == text;
}

}  // namespace tavro
