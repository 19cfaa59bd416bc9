#pragma once
// The way to the settings window for the features below it (QML singleton
// "SettingsRoute"): they ask to open it on a section or to close it, and the
// settings launcher, which listens, does it with the session's chat state.

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tavro {

class SettingsRoute : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  /// The settings window is shown.
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

 public:
  explicit SettingsRoute(QObject* parent);
  static SettingsRoute* instance();
  static SettingsRoute* create(QQmlEngine*, QJSEngine*);

  bool shown() const { return shown_; }
  /// Set by the launcher as its window comes and goes.
  void setShown(bool shown);

  /// Opens the window over the window of `over`, on `key` ("" for none).
  Q_INVOKABLE void open(QQuickItem* over, const QString& key = {});
  /// Closes the window shown.
  Q_INVOKABLE void close();

 signals:
  void shownChanged();
  void openRequested(QQuickItem* over, const QString& key);
  void closeRequested();

 private:
  bool shown_ = false;
};

}  // namespace tavro
