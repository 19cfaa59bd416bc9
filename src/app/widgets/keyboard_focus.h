#pragma once
// The keyboard's way through the program (QML singleton "KeyboardFocus",
// also an event filter of every window). Tab and Shift+Tab in a multi-line
// field move the focus on, as in any other control, instead of typing a tab
// character; so does Ctrl+Tab there, which would type one too. An item that
// declares `property bool tabFence: true` (the settings window, which sits
// among the main window's items) keeps Tab inside it: the steps go round its
// own controls. Popups are fences of their own already.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickItem;
class QCoreApplication;

namespace tavro {

class KeyboardFocus : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_MOC_INCLUDE(<QQuickItem>)

 public:
  // No default argument: the engine must take the instance from create().
  explicit KeyboardFocus(QObject* parent);
  static KeyboardFocus* instance();
  static KeyboardFocus* create(QQmlEngine*, QJSEngine*);

  /// The control Tab (or Shift+Tab) goes to from `from`, inside its fence.
  static QQuickItem* next(QQuickItem* from, bool forward);
  /// The nearest item around `item` (itself included) that keeps Tab inside.
  static QQuickItem* fenceOf(QQuickItem* item);

  /// A control about to become inert hands the keyboard on to the next one
  /// (the previous one when it is the last); false when it had no focus.
  Q_INVOKABLE static bool handOn(QQuickItem* from);
  /// A field, single- or multi-line, that takes typing.
  Q_INVOKABLE static bool isField(QQuickItem* item);
  /// Such a field holding typed text.
  Q_INVOKABLE static bool holdsTypedText(QQuickItem* item);
  /// `item` is `ancestor` or lies inside it.
  Q_INVOKABLE static bool within(QQuickItem* item, QQuickItem* ancestor);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

/// Filters every window of the application; the filter lives as long as `app`.
void installKeyboardFocus(QCoreApplication* app);

}  // namespace tavro
