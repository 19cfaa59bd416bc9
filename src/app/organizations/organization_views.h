#pragma once
// The organization views' small rules: the message of a failed action, the
// seat counts a stepper reports, and the initials of an organization's mark.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tavro {

class ApiException;

/// The lowest seat count of a new organization, and the stepper's highest.
inline constexpr int kOrgMinSeats = 5;
inline constexpr int kOrgMaxSeats = 500;

/// The short message of a failed organization action; nothing for 401 and
/// 419 (the session is ending).
std::optional<QString> orgFailureText(const ApiException& error);

/// The organization mark's text: the first letters of the first two words, "?" for none.
QString orgInitialsOf(const QString& name);

/// QML singleton "OrganizationViews".
class OrganizationViews : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit OrganizationViews(QObject* parent = nullptr) : QObject(parent) {}
  static OrganizationViews* create(QQmlEngine*, QJSEngine*);

  Q_INVOKABLE static QString initialsOf(const QString& name) { return orgInitialsOf(name); }
  /// While typing: the number clamped to 0..500; -1 when the text is no number.
  Q_INVOKABLE static int typedSeats(const QString& text);
  /// On Enter: the number clamped to min..500, or min when the text is no number.
  Q_INVOKABLE static int submittedSeats(const QString& text, int min);
  /// A count from the buttons, clamped to min..500.
  Q_INVOKABLE static int clampSeats(int value, int min);
  /// The field's number is not `value` (or the field holds no number).
  Q_INVOKABLE static bool fieldDiffers(const QString& text, int value);
  Q_INVOKABLE static int maxSeats() { return kOrgMaxSeats; }
};

}  // namespace tavro
