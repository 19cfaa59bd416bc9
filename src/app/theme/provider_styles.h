#pragma once
// Colours of the sign-in provider buttons, per provider and brightness.

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "l10n/app_localizations.h"

namespace tavro {

struct ProviderStyle {
  QColor background;
  QColor foreground;
  std::optional<QColor> logo;    // none: the logo's own colours
  std::optional<QColor> border;  // none: no border
};

ProviderStyle providerStyle(const QString& provider, bool dark);


/// "Continue with Google" and the like, from the catalog.
QString providerButtonLabel(const AppLocalizations& l10n, const QString& provider);

class ProviderStyles : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;
  /// {background, foreground, logo, border}; a missing colour is transparent.
  Q_INVOKABLE QVariantMap styleFor(const QString& provider, bool dark) const;
  /// The button's label in that catalog (QML passes `L10n.l10n`, so a
  /// language switch relabels it).
  Q_INVOKABLE QString label(tavro::AppLocalizations* l10n, const QString& provider) const;
};

}  // namespace tavro
