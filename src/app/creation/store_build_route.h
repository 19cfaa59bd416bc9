#pragma once
// The way from a creation's store-build button to the store-build hub, and
// the button's rules. Here, with the creation's views, because the button
// shows with them; store builds themselves load on first use.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QVariantMap>

class QQmlEngine;
class QJSEngine;

namespace tavro {

namespace storebuild {

/// Finished, with a message id, and of a stack the service builds.
bool creationBuildable(bool writing, const QString& messageId, const QString& stack);
/// The publish controls' sizes as the creation preview names them.
enum class EntrySize { regular, compact, icon };
/// Inside an app bar: regular and compact; elsewhere regular only.
bool entryShown(EntrySize size, bool inAppBar);
/// The icon with "Mobile app" only inside an app bar at regular size.
bool entryLabelled(EntrySize size, bool inAppBar);

}  // namespace storebuild

/// The way from a creation's store-build button to the hub: the button
/// asks, the chat screen (which owns the pages) pushes the hub. App-wide;
/// QML singleton "StoreBuildRoute", which also holds the button's rules.
class StoreBuildRoute : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // No default argument: the engine must take the instance from create().
  explicit StoreBuildRoute(QObject* parent);
  static StoreBuildRoute* instance();
  static StoreBuildRoute* create(QQmlEngine*, QJSEngine*);

  /// `size` is the preview's publish size (regular, compact, icon).
  Q_INVOKABLE bool shown(int size, bool inAppBar) const { return storebuild::entryShown(storebuild::EntrySize(size), inAppBar); }
  Q_INVOKABLE bool labelled(int size, bool inAppBar) const {
    return storebuild::entryLabelled(storebuild::EntrySize(size), inAppBar);
  }
  Q_INVOKABLE bool buildable(bool writing, const QString& messageId, const QString& stack) const {
    return storebuild::creationBuildable(writing, messageId, stack);
  }
  /// Keeps the creation for the hub about to open, then asks for the hub.
  Q_INVOKABLE void openForCreation(const QString& messageId, const QString& title, const QString& stack,
                                   const QString& conversationId);
  /// The creation the opening hub is for ({} when opened from the menu); taken once.
  Q_INVOKABLE QVariantMap takeCreation();
  /// A guest's way to the account screen.
  Q_INVOKABLE void requestAccount() { emit accountRequested(); }

 signals:
  void accountRequested();
  /// The hub is asked for, for this creation.
  void creationOpened(const QString& messageId, const QString& title, const QString& conversationId);

 private:
  QVariantMap pending_;
};

}  // namespace tavro
