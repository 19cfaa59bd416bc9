/*
 * Picks the colours and the label of a sign-in button from its provider name, for C++ through the
 * free functions and for QML through the ProviderStyles singleton. A name other than "apple" or
 * "github" gets the Google look and label.
 */
#include "theme/provider_styles.h"

#include "l10n/app_localizations.h"

namespace tavro {

ProviderStyle providerStyle(const QString& provider, bool dark) {
  const QColor white(Qt::white), black(Qt::black);
  // Apple's button inverts the theme, white on dark and black on light, and has no border.
  if (provider == QLatin1String("apple"))
    return dark ? ProviderStyle{white, black, black, std::nullopt} : ProviderStyle{black, white, white, std::nullopt};
  const bool github = provider == QLatin1String("github");
  if (dark)
    return {QColor::fromRgba(0xFF131314), QColor::fromRgba(0xFFE3E3E3),
            github ? std::optional<QColor>(white) : std::nullopt, QColor::fromRgba(0xFF8E918F)};
  return {white, QColor::fromRgba(0xFF1F1F1F), github ? std::optional<QColor>(black) : std::nullopt,
          QColor::fromRgba(0xFF747775)};
}

QString providerButtonLabel(const AppLocalizations& l10n, const QString& provider) {
  if (provider == QLatin1String("apple")) return l10n.authContinueWithApple();
  if (provider == QLatin1String("github")) return l10n.authContinueWithGitHub();
  return l10n.authContinueWithGoogle();
}

QString ProviderStyles::label(AppLocalizations* l10n, const QString& provider) const {
  // Without a catalog from the caller, the one from AppLocalizations::of() is used.
  return providerButtonLabel(l10n ? *l10n : AppLocalizations::of(), provider);
}

QVariantMap ProviderStyles::styleFor(const QString& provider, bool dark) const {
  const ProviderStyle s = providerStyle(provider, dark);
  // The map holds all four keys in each case, with transparent standing for a missing logo colour
  // or border.
  const QColor none(Qt::transparent);
  return {{QStringLiteral("background"), s.background},
          {QStringLiteral("foreground"), s.foreground},
          {QStringLiteral("logo"), s.logo.value_or(none)},
          {QStringLiteral("border"), s.border.value_or(none)}};
}

}  // namespace tavro

#include "moc_provider_styles.cpp"
