#pragma once
// The appearance page's choices: a theme or a reply font is applied here at
// once and then sent to the account, also when it was already chosen.

#include <QFont>
#include <QObject>
#include <QVariantMap>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include "services/session_controller.h"

namespace tavro {


class AppearanceSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The session the choice is sent to (may be null).
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The theme cards' and font cards' keys, in order.
  Q_PROPERTY(QStringList themes READ themes CONSTANT)
  Q_PROPERTY(QStringList fonts READ fonts CONSTANT)
  /// Their labels in the interface language, in the same order.
  Q_PROPERTY(QStringList themeLabels READ themeLabels NOTIFY labelsChanged)
  Q_PROPERTY(QStringList fontLabels READ fontLabels NOTIFY labelsChanged)

 public:
  explicit AppearanceSectionController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  QStringList themes() const { return {QStringLiteral("auto"), QStringLiteral("light"), QStringLiteral("dark")}; }
  QStringList fonts() const {
    return {QStringLiteral("serif"), QStringLiteral("sans"), QStringLiteral("system"), QStringLiteral("legible")};
  }

  QStringList themeLabels() const;
  QStringList fontLabels() const;

  /// Applies the theme ("auto", "light", "dark") and sends it.
  Q_INVOKABLE void chooseTheme(const QString& key);
  /// Applies the reply font and sends it.
  Q_INVOKABLE void chooseFont(const QString& key);
  Q_INVOKABLE QString themeLabel(const QString& key) const;
  Q_INVOKABLE QString fontLabel(const QString& key) const;
  /// The reading font of a reply font at a size (the font cards and the preview).
  Q_INVOKABLE QFont readingFont(const QString& key, double size) const;
  /// The fixed light or dark colours a theme card is drawn in (background,
  /// surface, accent, accentSoft, inkMuted).
  Q_INVOKABLE static QVariantMap palette(bool dark);
  /// Font cards per line in a page this wide.
  Q_INVOKABLE static int fontColumns(double width) { return width >= 440 ? 4 : 2; }

 signals:
  void sessionChanged();
  void labelsChanged();

 private:
  QPointer<SessionController> session_;
};

}  // namespace tavro
